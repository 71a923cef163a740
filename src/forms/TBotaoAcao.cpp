/*
 * Makes a push button mirror an action's caption and enabled state, and can also make it trigger
 * the action.
 */
#include "forms/TBotaoAcao.h"

#include <QAction>
#include <QPushButton>

void TBotaoAcao::Ligar(QPushButton* pBotao, QAction* pAcao) {
    Espelhar(pBotao, pAcao);
    QObject::connect(pBotao, &QPushButton::clicked, pAcao, &QAction::trigger);
}

void TBotaoAcao::Espelhar(QPushButton* pBotao, QAction* pAcao) {
    auto espelhar = [pBotao, pAcao] {
        pBotao->setText(pAcao->text());
        pBotao->setEnabled(pAcao->isEnabled());
    };
    espelhar();
    // With pBotao as context, the connection ends when the button is destroyed.
    QObject::connect(pAcao, &QAction::changed, pBotao, espelhar);
}
