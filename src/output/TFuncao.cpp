/*
 * Helpers for the program's windows. They force the keyboard focus onto a control, enable or
 * disable a list of actions, read typed times, and check a typed period against today's date and
 * time, showing the first problem found. They also send text lines as one raw printer job, ending
 * with the paper-cut codes that TImpressoraNaoFiscal builds from the settings.
 */
#include "output/TFuncao.h"

#include "output/TImpressoraNaoFiscal.h"
#include "output/TMsgs.h"
#include "output/TRAWPrinter.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

void TFuncao::ForcarFoco(QWidget* pCtrl) { ForcarFoco(pCtrl, nullptr); }

void TFuncao::ForcarFoco(QWidget* pCtrl, QWidget* pForm) {
    if (pForm) {
        // The form forgets its focus even when the early return below then leaves the focus unset.
        if (QWidget* atual = pForm->focusWidget())
            atual->clearFocus();
    }
    if (!QApplication::activeWindow() || !pCtrl || !pCtrl->isVisible() || !pCtrl->isEnabled())
        return;
    // A window that is not the active one only stores the focus for later: bring it forward
    // first so that the control really receives the keyboard now.
    pCtrl->activateWindow();
    pCtrl->setFocus(Qt::OtherFocusReason);
}

void TFuncao::HabilitaAcoes(const QList<QAction*>& pAcoes, QAction* /*pAcao*/, bool pHabilitar) {
    for (QAction* acao : pAcoes) {
        if (acao)
            acao->setEnabled(pHabilitar);
    }
}

void TFuncao::HabilitaAcoes(const QList<QAction*>& pAcoes, bool pHabilitar) {
    HabilitaAcoes(pAcoes, nullptr, pHabilitar);
}

QTime TFuncao::LerHora(const QString& pTexto) {
    const QString texto = pTexto.trimmed();
    // The form with seconds is tried first. "9:30" fails it and matches "h:mm"; "25:00" matches
    // neither and throws.
    for (const char* formato : {"h:mm:ss", "h:mm"}) {
        const QTime hora = QTime::fromString(texto, QLatin1String(formato));
        if (hora.isValid())
            return hora;
    }
    throw EConversao(QStringLiteral("'%1' não é uma hora válida").arg(pTexto));
}

int TFuncao::VerificarDataHora(const QDate& pDataIni, const QDate& pDataFim, QString pHoraIni,
                               const QString& pHoraFim, bool pRes, bool pDataFimPassada) {
    // A start without seconds gets them: ":59" for a reservation and ":00" otherwise. So a start
    // typed as the current minute passes either check against the clock.
    if (pHoraIni.size() != 8)
        pHoraIni += pRes ? QStringLiteral(":59") : QStringLiteral(":00");

    const QDate hoje = TRelogio::Hoje();
    // Shows the message and returns its code. The checks run in order and the first one that fails
    // decides the answer.
    auto falha = [](const char* pMensagem, int pCodigo) {
        TMsgs::Stop(QString::fromUtf8(pMensagem));
        return pCodigo;
    };
    if (!pRes && pDataIni > hoje)
        return falha("Data de início deve ser menor ou igual a data atual", 1);
    if (pRes && pDataIni < hoje)
        return falha("Data de início deve ser maior ou igual a data atual", 1);
    if (pDataFim < pDataIni)
        return falha("Data de fim deve ser maior ou igual a data de inicio", 2);
    if (pDataFim < hoje && !pDataFimPassada)
        return falha("Data de fim deve ser maior ou igual a data atual", 2);

    // The start time matters only when the period starts today.
    if (pDataIni == hoje) {
        // Compared to the second, as the clock shows it.
        const QTime agora = LerHora(TRelogio::HoraAtual().toString(QStringLiteral("hh:mm:ss")));
        const QTime inicio = LerHora(pHoraIni);
        if (!pRes && inicio > agora)
            return falha("Hora de início deve ser menor ou igual a hora atual", 3);
        if (pRes && inicio < agora)
            return falha("Hora de início deve ser maior ou igual a hora atual", 3);
    }
    // The end time is not padded. A reservation from "14:30" to "14:30" compares 14:30:00 with
    // 14:30:59 and answers 4.
    if (pDataIni == pDataFim && LerHora(pHoraFim) < LerHora(pHoraIni))
        return falha("Hora de fim deve ser maior ou igual a hora de início", 4);
    return 0;
}

void TFuncao::ImprimirMatricial(const TImpMatricial& pImpMatricial) {
    TRAWPrinter* impressora = pImpMatricial.RAWPrinter;
    // Without a printer nothing is sent.
    if (!impressora)
        return;
    impressora->BeginDoc();
    for (const QString& linha : pImpMatricial.Linhas)
        impressora->WriteLn(linha);
    // Only these two kinds of printer get the paper cut, which is appended after the last line and
    // before the job is closed.
    if (pImpMatricial.Tipo == TTipoImpMatricial::timExt40Col || pImpMatricial.Tipo == TTipoImpMatricial::timNone)
        impressora->WriteStr(TImpressoraNaoFiscal::Guilhotina());
    impressora->EndDoc();
}
