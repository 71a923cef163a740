#include "app/TIconePrograma.h"

#include <mutex>

// The resource lives in a static library: it has to be registered by hand.
static void RegistrarRecursos() { Q_INIT_RESOURCE(sorteio_kvex); }

QIcon TIconePrograma::Icone() {
    static std::once_flag uma;
    std::call_once(uma, RegistrarRecursos);
    return QIcon(QStringLiteral(":/recursos/sorteio-kvex.png"));
}
