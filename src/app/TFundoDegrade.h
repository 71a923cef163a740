#pragma once

#include <QColor>

class QPainter;
class QRect;

// The winners display's background: white at the top fading to a warm yellow at the bottom,
// in 256 horizontal bands.
class TFundoDegrade {
public:
    static constexpr int kFaixas = 256;

    static void Pintar(QPainter& pPainter, const QRect& pArea);
    // The colour of band pFaixa (0 at the top).
    static QColor CorFaixa(int pFaixa);
};
