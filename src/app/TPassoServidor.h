#pragma once

#include "commands/TAvisoSorteio.h"

#include <optional>

// The draw server's share of a refresh step, the same for the main window's timer and for
// the server without a screen: on the computer named as draw server, the notices still
// pending are sent again and the due automatic draw is run. Errors propagate.
class TPassoServidor {
public:
    struct TResultado {
        bool servidor = false;                // this computer is the draw server
        std::optional<TAvisoSorteio> sorteio; // the automatic draw run in this step
    };
    static TResultado Executar();
};
