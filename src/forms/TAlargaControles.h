#pragma once

class QAbstractButton;
class QLabel;
class QWidget;

// The windows are laid out in pixels for Tahoma 8. Where the font in use is wider (another
// desktop font, a larger text size), a caption would be cut or wrapped; these operations
// grow the control instead, so that every caption is read whole. Class operations only.
class TAlargaControles {
public:
    TAlargaControles() = delete;

    // Grows the buttons, check boxes and labels of pJanela whose caption does not fit. A
    // control in a layout gets a larger fixed width; a free-standing one grows to the right
    // and pushes the controls on its right in the same row along (a right-aligned label
    // grows to the left). Word-wrapping labels are left to their layout.
    static void Ajustar(QWidget* pJanela);

    // The pixels a caption lacks to be shown whole in the control as it is now; 0 when it
    // fits (or has no caption).
    static int Falta(const QAbstractButton* pBotao);
    static int Falta(const QLabel* pRotulo);

private:
    static void Alargar(QWidget* pControle, int pPixels, bool pParaEsquerda);
};
