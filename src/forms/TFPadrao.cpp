#include "forms/TFPadrao.h"

#include "ui_TFPadrao.h"

#include "forms/TAlargaControles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

TFPadrao::TFPadrao(QWidget* pPai) : QDialog(pPai), fUiPadrao(std::make_unique<Ui::TFPadrao>()) {
    fUiPadrao->setupUi(this);
    connect(fUiPadrao->acEsc, &QAction::triggered, this, [this] { acEscExecute(); });
}

TFPadrao::~TFPadrao() {
    if (fKeyPreview)
        qApp->removeEventFilter(this);
}

QAction* TFPadrao::acEsc() const { return fUiPadrao->acEsc; }

void TFPadrao::SetKeyPreview(bool pKeyPreview) {
    if (pKeyPreview == fKeyPreview)
        return;
    fKeyPreview = pKeyPreview;
    // Key presses go to the focused control and only reach the window when the control
    // leaves them; to see them first the window watches them on their way in.
    if (fKeyPreview)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void TFPadrao::acEscExecute() { reject(); }

bool TFPadrao::FormKeyPress(QKeyEvent* pEvento) {
    if (pEvento->key() != Qt::Key_Return && pEvento->key() != Qt::Key_Enter)
        return false;
    // A list is no field to fill: Enter there belongs to the list (it opens the row).
    if (qobject_cast<QAbstractItemView*>(focusWidget()))
        return false;
    focusNextPrevChild(true);
    return true;
}

bool TFPadrao::eventFilter(QObject* pObjeto, QEvent* pEvento) {
    if (fKeyPreview && pEvento->type() == QEvent::KeyPress && PrimeiroDestino(pObjeto))
        return FormKeyPress(static_cast<QKeyEvent*>(pEvento));
    return QDialog::eventFilter(pObjeto, pEvento);
}

// A key press left by a control travels on to its parents, and the watch sees it at each
// step: only its first stop, the focused control of this window, counts.
bool TFPadrao::PrimeiroDestino(QObject* pObjeto) const {
    if (!pObjeto->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(pObjeto);
    if (widget->window() != this)
        return false;
    QWidget* foco = focusWidget();
    return widget == (foco ? foco : this);
}

void TFPadrao::setVisible(bool pVisivel) {
    if (pVisivel && !isVisible()) {
        AjustarTextos();
        if (!parentWidget() && !testAttribute(Qt::WA_Moved))
            Centralizar();
    }
    QDialog::setVisible(pVisivel);
}

// Once, before the first show, with the controls where the layout puts them.
void TFPadrao::AjustarTextos() {
    if (fTextosAjustados)
        return;
    fTextosAjustados = true;
    if (layout())
        layout()->activate();
    TAlargaControles::Ajustar(this);
}

// Windows are made without a parent (their owner destroys them), so the platform would
// centre them on the screen; the user expects them over the window they came from.
void TFPadrao::Centralizar() {
    QWidget* dono = QApplication::activeWindow();
    QRect area(QPoint(), size());
    if (dono && dono != this && dono->isVisible())
        area.moveCenter(dono->frameGeometry().center());
    else if (const QScreen* tela = screen())
        area.moveCenter(tela->availableGeometry().center());
    else
        return;
    move(area.topLeft());
}
