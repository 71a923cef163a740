#pragma once

#include <QList>
#include <QString>

// One request to talk to the user, as an answerer of TMsgs receives it: everything that
// would be on the screen, so that a recording answerer can check what the user was told.
struct TPedidoMsg {
    QString Titulo;
    QString Texto;
    int Icone = 0;          // message-box icon flag (TMsgs::IconeErro...), 0 for none
    QList<int> Botoes;      // button codes in screen order (TMsgs::Ok, Sim...)
    int BotaoPadrao = 0;    // code of the button that Enter presses
    bool PedeValor = false; // a value prompt rather than a message box
    QString Valor;          // value prompts: the text the field starts with
    bool SoNumeros = false; // value prompts: the field accepts digits only
};
