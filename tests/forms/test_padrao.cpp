/*
 * Checks the keyboard handling of TFPadrao through Formulario, a dialog with three line edits and
 * a default OK button. Esc rejects whether key preview is on or off. With SetKeyPreview(true),
 * Return and keypad Enter move the focus to the next field instead of pressing the default button.
 * With preview off, Enter reaches the default button and accepts. Preview applies to one window
 * only and can be switched off again.
 */
#include "../output/DirigirModal.h"

#include "forms/TFPadrao.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A form as the edit dialogs are built: three fields and a default OK button.
class Formulario : public TFPadrao {
public:
    explicit Formulario(bool pKeyPreview) {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit*& campo : campos) {
            campo = new QLineEdit(this);
            layout->addWidget(campo);
        }
        ok = new QPushButton(QStringLiteral("O&k"), this);
        ok->setDefault(true);
        layout->addWidget(ok);
        // Wiring clicked to accept makes a press of the default button show as Accepted from exec.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        // Called after the widgets exist, and the focus goes to the first field so each test
        // starts there.
        SetKeyPreview(pKeyPreview);
        campos[0]->setFocus();
    }
    QLineEdit* campos[3] = {};
    QPushButton* ok = nullptr;
};

TEST(TFPadrao, EscClosesAModalWindowWithCancel) {
    Formulario janela(false);
    DirigirModal usuario([&](QWidget* modal) {
        ASSERT_EQ(modal, &janela);
        Tecla(janela.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(janela.exec(), QDialog::Rejected);
}

TEST(TFPadrao, EscClosesWithKeyPreviewOnAsWell) {
    Formulario janela(true);
    DirigirModal usuario([&](QWidget* modal) {
        QApplication::setActiveWindow(modal); // Esc as the window's shortcut, as in use
        Tecla(janela.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(janela.exec(), QDialog::Rejected);
}

TEST(TFPadrao, EnterWithKeyPreviewMovesToTheNextFieldAndDoesNotClose) {
    Formulario janela(true);
    DirigirModal usuario([&](QWidget* modal) {
        ASSERT_EQ(janela.focusWidget(), janela.campos[0]);
        Tecla(janela.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(janela.focusWidget(), janela.campos[1]);
        Tecla(janela.focusWidget(), Qt::Key_Enter); // the keypad's
        EXPECT_EQ(janela.focusWidget(), janela.campos[2]);
        // The dialog is still visible, so Enter moved the focus without accepting.
        EXPECT_TRUE(modal->isVisible()) << "Enter must not press the default button";
        janela.reject();
    });
    janela.exec();
}

TEST(TFPadrao, EnterWithoutKeyPreviewIsLeftToTheFocusedControl) {
    Formulario janela(false);
    DirigirModal usuario([&](QWidget*) {
        Tecla(janela.campos[0], Qt::Key_Return);
        EXPECT_EQ(janela.focusWidget(), janela.campos[0]);
    });
    // Enter on the first field presses the default button, so exec returns Accepted.
    EXPECT_EQ(janela.exec(), QDialog::Accepted) << "the field leaves Enter to the default button";
}

// Both windows are shown without exec. Return in the window without preview presses its OK, firing
// accepted, while the other window's focus stays on its first field.
TEST(TFPadrao, KeyPreviewOfOneWindowLeavesOtherWindowsAlone) {
    Formulario comPreview(true);
    Formulario semPreview(false);
    bool fechou = false;
    QObject::connect(&semPreview, &QDialog::accepted, [&] { fechou = true; });
    comPreview.show();
    semPreview.show();
    QApplication::setActiveWindow(&semPreview);
    Tecla(semPreview.campos[0], Qt::Key_Return);
    EXPECT_EQ(semPreview.focusWidget(), semPreview.campos[0]);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(comPreview.focusWidget(), comPreview.campos[0]);
}

// Turning preview off after construction brings back the default-button behaviour.
TEST(TFPadrao, KeyPreviewCanBeTurnedOff) {
    Formulario janela(true);
    janela.SetKeyPreview(false);
    DirigirModal usuario([&](QWidget*) { Tecla(janela.campos[0], Qt::Key_Return); });
    EXPECT_EQ(janela.exec(), QDialog::Accepted);
}

} // namespace
