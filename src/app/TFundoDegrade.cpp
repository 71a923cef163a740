#include "app/TFundoDegrade.h"

#include <QPainter>
#include <QRect>

void TFundoDegrade::Pintar(QPainter& pPainter, const QRect& pArea) {
    // Bands are rounded up so that they always cover the area; the last ones may fall below it.
    const int altura = (pArea.height() + kFaixas - 1) / kFaixas;
    for (int k = 0; k < kFaixas; ++k)
        pPainter.fillRect(pArea.left(), pArea.top() + k * altura, pArea.width(), altura, CorFaixa(k));
}

QColor TFundoDegrade::CorFaixa(int pFaixa) {
    // Green drops after every eleventh band (0, 11, 22...), blue after every even band.
    const int verde = 255 - (pFaixa + 10) / 11;
    const int azul = 255 - (pFaixa + 1) / 2;
    return QColor(255, verde, azul);
}
