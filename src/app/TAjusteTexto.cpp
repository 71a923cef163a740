#include "app/TAjusteTexto.h"

#include <QFontMetrics>
#include <QLabel>

QSize TAjusteTexto::Medir(const QLabel* pRotulo, int pLargura) {
    const int quebra = pRotulo->wordWrap() ? int(Qt::TextWordWrap) : 0;
    // A line's own width, unbounded: a single word wider than the room shows as too wide.
    const QRect area(0, 0, qMax(1, pLargura), 1 << 20);
    const QSize texto = QFontMetrics(pRotulo->font()).boundingRect(area, quebra, pRotulo->text()).size();
    const int m = 2 * pRotulo->margin();
    return texto + QSize(m, m);
}

void TAjusteTexto::Fonte(QLabel* pRotulo, int pPixels, bool pNegrito, QSize pMaximo) {
    QFont fonte = pRotulo->font();
    fonte.setBold(pNegrito);
    for (int px = qMax(pPixels, kMenorFonte);; --px) {
        fonte.setPixelSize(px);
        pRotulo->setFont(fonte);
        const QSize medida = Medir(pRotulo, pMaximo.width());
        if (px == kMenorFonte || (medida.width() <= pMaximo.width() && medida.height() <= pMaximo.height()))
            return;
    }
}

void TAjusteTexto::Caber(QLabel* pRotulo, int pPixels, bool pNegrito) {
    Fonte(pRotulo, pPixels, pNegrito, pRotulo->size());
}

void TAjusteTexto::Ajustar(QLabel* pRotulo, int pPixels, bool pNegrito, QSize pMaximo) {
    // The label takes its text's size at the asked font, as far as the room allows; then the
    // font gives way for a text that had to be cut short.
    Fonte(pRotulo, pPixels, pNegrito, QSize(1 << 20, 1 << 20));
    const QSize medida = Medir(pRotulo, pMaximo.width());
    pRotulo->resize(qMin(medida.width(), pMaximo.width()), qMin(medida.height(), pMaximo.height()));
    Caber(pRotulo, pPixels, pNegrito);
}

int TAjusteTexto::Pixels(const QLabel* pRotulo, double pPontos) {
    return qRound(pPontos * pRotulo->logicalDpiY() / 72.0);
}
