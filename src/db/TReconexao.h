#pragma once

#include <functional>

class QString;

// Brings the program's connection back after the database server went away (restarted,
// frozen past its time limit, cut off by the network). The call that found the connection
// gone failed with its error; the next step of the program (a timer tick, a click, a new
// query or transaction from the data module) connects again as at start-up, with the same
// credential search, on the same database file. Queries and transactions of the old
// connection, also those windows keep open, start afresh on the new one. When it is back
// the desk is told once.
class TReconexao {
public:
    using TAviso = std::function<void(const QString&)>;
    // How the desk is told: a message box, a line in the service's log. Installed by the
    // program's start-up; without one nobody is told.
    static void SetAviso(TAviso pAviso);

    // A step begins: reconnects now when the connection was lost. True when the database
    // can be used (it never went away, or it is back).
    static bool Verificar();
    // The same from the data module's factory, which runs often: while the server stays
    // away, at most one attempt every few seconds.
    static void VerificarDiscreto();
    // The connection was lost and is not back yet.
    static bool Pendente();
};
