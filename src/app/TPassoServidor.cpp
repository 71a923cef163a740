/*
 * Does nothing off the draw server. On it, pending notices go out first; then, only while the
 * automatic draw runs, the sender's Recebido signal is listened to, so the notice of a draw run in
 * this step becomes its result.
 */
#include "app/TPassoServidor.h"

#include "app/TCtrlFrontSorteio.h"
#include "commands/TCmdSorteio.h"
#include "commands/TEnvioAvisos.h"

#include <QObject>

TPassoServidor::TResultado TPassoServidor::Executar() {
    TResultado r;
    if (!TCtrlFrontSorteio::EServidor())
        return r;
    r.servidor = true;
    TEnvioAvisos* envio = TEnvioAvisos::Instancia();
    // Pending notices first: an unreadable time limit below must not keep them waiting.
    if (envio)
        envio->EnviarPendentes();
    QMetaObject::Connection escuta;
    if (envio)
        escuta = QObject::connect(envio, &TEnvioAvisos::Recebido, envio,
                                  [&r](const TAvisoSorteio& pAviso) { r.sorteio = pAviso; });
    // The guard drops the listener on every way out, a throwing draw included, since the lambda
    // writes into the local result.
    struct TSoltar {
        QMetaObject::Connection& c;
        ~TSoltar() { QObject::disconnect(c); }
    } soltar{escuta};
    TCmdSorteio().RealizarSorteioAuto();
    return r;
}
