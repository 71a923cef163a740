#pragma once

#include "output/TImpMatricial.h"

#include <QDate>
#include <QList>
#include <QString>

class QAction;
class QWidget;

// General helpers of the program's windows. Class operations only.
class TFuncao {
public:
    TFuncao() = delete;

    // Puts the focus on pCtrl even when Qt would only remember it for later (its window is
    // not the active one). With pForm, the form first forgets its current focus widget.
    // Nothing happens while the program has no active window, or for a hidden or
    // disabled control.
    static void ForcarFoco(QWidget* pCtrl, QWidget* pForm);
    static void ForcarFoco(QWidget* pCtrl);

    // Enables or disables every action of a window at once. The form with pAcao treats it
    // like any other action of the list.
    static void HabilitaAcoes(const QList<QAction*>& pAcoes, QAction* pAcao, bool pHabilitar);
    static void HabilitaAcoes(const QList<QAction*>& pAcoes, bool pHabilitar);

    // Checks a period typed by the user against today and the current time, shows the first
    // problem with TMsgs::Stop and answers its number: 0 fine, 1 start day, 2 end day,
    // 3 start time, 4 end time. pRes: the period lies ahead (a reservation) rather than
    // behind. Times are "hh:mm:ss" or "hh:mm"; a text that is no time throws EConversao.
    static int VerificarDataHora(const QDate& pDataIni, const QDate& pDataFim,
                                 QString pHoraIni, const QString& pHoraFim, bool pRes,
                                 bool pDataFimPassada);

    // Reads "hh:mm:ss" or "hh:mm" (hours may have one digit); throws EConversao otherwise.
    static QTime LerHora(const QString& pTexto);

    // Sends the lines as one raw job (each followed by line feed and carriage return), then
    // the paper cut when the kind of printer takes one. Looks at no result: whether the job
    // went out is told by the printer's Enviado().
    static void ImprimirMatricial(const TImpMatricial& pImpMatricial);
};
