#include "app/TGuardaBanco.h"

#include "db/TDm.h"
#include "db/TIni.h"
#include "db/TReconexao.h"
#include "output/TMsgs.h"

#include <QCoreApplication>
#include <QTimer>

TGuardaBanco::TGuardaBanco() {
    connect(&fSinal, &TSinalTermino::Terminar, this, &TGuardaBanco::Terminar);
    TReconexao::SetAviso([this](const QString& pTexto) {
        AposConectar();
        // Queued: the step that reconnected (a timer tick of the draw server) goes on with
        // its work; the box must not hold it.
        QTimer::singleShot(0, this, [pTexto] { TMsgs::Info(pTexto); });
    });
}

TGuardaBanco::~TGuardaBanco() { TReconexao::SetAviso({}); }

void TGuardaBanco::AposConectar() { fSinal.Instalar(); }

QString TGuardaBanco::MensagemSemBanco(const TDm& pDm) {
    const TCausaBD::TBanco banco = pDm.BancoConfigurado();
    QString texto = QStringLiteral("Não foi possível conectar ao banco de dados %1").arg(banco.arquivo);
    if (!banco.servidor.isEmpty())
        texto += QStringLiteral(" no servidor %1").arg(banco.servidor);
    texto += u'.';
    const QString motivo = pDm.MotivoFalha();
    return motivo.isEmpty() ? texto : texto + u'\n' + motivo;
}

void TGuardaBanco::AvisarConfiguracao(const TDm& pDm) {
    const QString problema = TIni::Problema(pDm.GetArquivoIni());
    if (!problema.isEmpty())
        TMsgs::Atencao(problema);
}

// Runs from the event loop, so no call to the server is under way. Every event loop ends
// (modal windows return as cancelled), and what was not committed is rolled back here
// rather than committed by the close.
void TGuardaBanco::Terminar() {
    if (TDm* dm = TDm::Instancia())
        dm->AbandonarTransacoes();
    QCoreApplication::exit(0);
}
