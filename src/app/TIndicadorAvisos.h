#pragma once

#include <QLabel>

// The main window's line about the winner notices: one being sent, or how many could not
// be sent yet (they are sent again on the draw server's refreshes). Empty when all went.
class TIndicadorAvisos : public QLabel {
    Q_OBJECT
public:
    explicit TIndicadorAvisos(QWidget* pPai);
    // Reads the pending notices again. Never raises: a desk that cannot read them shows
    // nothing rather than fail its refresh.
    void Atualizar();
};
