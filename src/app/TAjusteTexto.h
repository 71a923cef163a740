#pragma once

#include <QSize>

class QLabel;

// Fonts that fit their room. A text on the lobby screen is never cut: when it doesn't fit
// in the room it has, its font gets smaller until it does (a promotion's long name, a
// guest's long name, a prize described at length).
class TAjusteTexto {
public:
    // Fonts never go below this; a text that doesn't fit even then is the rare case where
    // the room is too small for any readable text.
    static constexpr int kMenorFonte = 6;

    // The label's font at pPixels (bold as asked), or smaller until the text fits in the
    // label as it is; the label keeps its geometry.
    static void Caber(QLabel* pRotulo, int pPixels, bool pNegrito);
    // The label takes the size of its text at pPixels, but at most pMaximo, and the font
    // shrinks until the text fits. A label that wraps its words breaks its lines at
    // pMaximo's width.
    static void Ajustar(QLabel* pRotulo, int pPixels, bool pNegrito, QSize pMaximo);
    // pPontos points of the label's screen, in pixels: the sizes of the grid's texts are
    // given in points.
    static int Pixels(const QLabel* pRotulo, double pPontos);

private:
    static QSize Medir(const QLabel* pRotulo, int pLargura);
    static void Fonte(QLabel* pRotulo, int pPixels, bool pNegrito, QSize pMaximo);
};
