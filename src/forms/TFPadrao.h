#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QKeyEvent;

namespace Ui {
class TFPadrao;
}

// Base of every list and edit window. Esc closes the window (a modal one with the Cancel
// result). With key preview on, the window sees each key press before its focused control,
// and Enter moves the focus on as Tab does, so that forms are filled from the keyboard.
// Windows are centred on the window that opened them.
class TFPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TFPadrao(QWidget* pPai = nullptr);
    ~TFPadrao() override;

    bool KeyPreview() const { return fKeyPreview; }
    void SetKeyPreview(bool pKeyPreview);

    QAction* acEsc() const;

    void setVisible(bool pVisivel) override;

protected:
    virtual void acEscExecute();
    // A key press on its way to a control of this window, seen first when key preview is
    // on; true consumes it.
    virtual bool FormKeyPress(QKeyEvent* pEvento);

    bool eventFilter(QObject* pObjeto, QEvent* pEvento) override;

private:
    bool PrimeiroDestino(QObject* pObjeto) const;
    void Centralizar();
    void AjustarTextos();

    std::unique_ptr<Ui::TFPadrao> fUiPadrao;
    bool fKeyPreview = false;
    bool fTextosAjustados = false;
};
