#pragma once

class QAction;
class QPushButton;

// A push button that stands for an action, as the list windows' bottom buttons do: it shows
// the action's caption, is enabled with it and runs it when pressed. Lets a window put its
// own commands on buttons it took over under other names. Class operations only.
class TBotaoAcao {
public:
    TBotaoAcao() = delete;

    static void Ligar(QPushButton* pBotao, QAction* pAcao);
    // Caption and enabled state only, for a button whose clicks already reach the action.
    static void Espelhar(QPushButton* pBotao, QAction* pAcao);
};
