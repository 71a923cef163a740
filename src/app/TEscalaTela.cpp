#include "app/TEscalaTela.h"

#include <QtGlobal>
#include <algorithm>

TEscalaTela::TEscalaTela(QSize pTela)
    // The smaller ratio wins, so that a wide screen does not push the rows out at the bottom.
    : fFator(std::max(1.0, std::min(double(pTela.width()) / kLarguraBase, double(pTela.height()) / kAlturaBase))) {}

int TEscalaTela::operator()(int pPixels) const { return qRound(pPixels * fFator); }

QRect TEscalaTela::operator()(const QRect& pDesenho) const {
    return QRect((*this)(pDesenho.x()), (*this)(pDesenho.y()), (*this)(pDesenho.width()), (*this)(pDesenho.height()));
}
