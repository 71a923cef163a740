/*
 * Runs a draw for the desk and reports it in two messages. The first is the result, caught from
 * TEnvioAvisos's Recebido while the draw runs. The second is the notice's send outcome, from
 * Concluido. fAguardando ties a Concluido to the draw just reported. fInformando and fDesfecho
 * hold back an outcome that arrives before the result message is done, so the result is shown
 * first.
 */
#include "app/TResultadoSorteio.h"

#include "commands/TEnvioAvisos.h"
#include "output/TMsgs.h"

namespace {
QString Resultado(const TAvisoSorteio& a) {
    QString texto = QStringLiteral("Sorteio nº %1 realizado.\r").arg(a.sorteio);
    texto += a.cupom > 0 ? QStringLiteral("Ganhador: %1 (cupom nº %2).").arg(a.ganhador).arg(a.cupom)
                         : QStringLiteral("Não houve ganhador.");
    return texto + QStringLiteral("\rO aviso ao responsável está sendo enviado por e-mail.");
}
} // namespace

TResultadoSorteio::TResultadoSorteio() {
    if (TEnvioAvisos* envio = TEnvioAvisos::Instancia())
        connect(envio, &TEnvioAvisos::Concluido, this, &TResultadoSorteio::Concluido);
}

void TResultadoSorteio::Acompanhar(const std::function<void()>& pRealizar) {
    TEnvioAvisos* envio = TEnvioAvisos::Instancia();
    std::optional<TAvisoSorteio> aviso;
    QMetaObject::Connection escuta;
    if (envio)
        escuta = connect(envio, &TEnvioAvisos::Recebido, this, [this, &aviso](const TAvisoSorteio& a) {
            aviso = a;
            fAguardando = a.sorteio;
        });
    fDesfecho.reset();
    fInformando = true;
    struct TFim {
        TResultadoSorteio* r;
        QMetaObject::Connection& c;
        ~TFim() {
            r->fInformando = false;
            QObject::disconnect(c);
        }
    } fim{this, escuta};
    pRealizar();
    QObject::disconnect(escuta);
    if (!aviso)
        return;
    TMsgs::Info(Resultado(*aviso));
    // The notice may have ended while the result was on the screen, or before it.
    fInformando = false;
    // An outcome stored while the result was being shown is shown here; one that arrives
    // afterwards goes to Mostrar straight from Concluido.
    if (fDesfecho)
        Mostrar(aviso->sorteio, *fDesfecho);
}

void TResultadoSorteio::Concluido(int pSorteio, bool pEnviado, const QString& pErro) {
    if (pSorteio != fAguardando)
        return;
    if (fInformando) {
        fDesfecho = TDesfecho{pEnviado, pErro};
        return;
    }
    Mostrar(pSorteio, TDesfecho{pEnviado, pErro});
}

void TResultadoSorteio::Mostrar(int pSorteio, const TDesfecho& pDesfecho) {
    fAguardando = 0;
    fDesfecho.reset();
    if (pDesfecho.enviado)
        TMsgs::Info(QStringLiteral("O aviso do sorteio nº %1 foi enviado ao responsável.").arg(pSorteio));
    else
        TMsgs::Atencao(QStringLiteral("O aviso do sorteio nº %1 não pôde ser enviado: %2.\r"
                                      "Ele fica pendente e será enviado novamente pelo servidor de sorteios.")
                           .arg(pSorteio)
                           .arg(pDesfecho.erro));
}
