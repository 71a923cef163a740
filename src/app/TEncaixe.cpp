/*
 * Keeps the free rectangle fResto and cuts each visible docked panel out of one of its edges, in
 * call order. A chain such as Topo().Base().Resto() depends on that order, because each panel sees
 * only what the earlier ones left. Resto places the last panel on what remains.
 */
#include "app/TEncaixe.h"

#include <QWidget>

TEncaixe& TEncaixe::Topo(QWidget* pPainel) {
    if (!pPainel->isHidden()) {
        pPainel->setGeometry(fResto.left(), fResto.top(), fResto.width(), pPainel->height());
        fResto.setTop(fResto.top() + pPainel->height());
    }
    return *this;
}

TEncaixe& TEncaixe::Base(QWidget* pPainel) {
    if (!pPainel->isHidden()) {
        // At the bottom the rest shrinks first and the panel then sits just below it. With a rest
        // from 0 that is 768 high and a panel 100 high, the rest becomes 668 high and the panel's
        // top is 668.
        fResto.setHeight(fResto.height() - pPainel->height());
        pPainel->setGeometry(fResto.left(), fResto.top() + fResto.height(), fResto.width(), pPainel->height());
    }
    return *this;
}

TEncaixe& TEncaixe::Esquerda(QWidget* pPainel) {
    if (!pPainel->isHidden()) {
        pPainel->setGeometry(fResto.left(), fResto.top(), pPainel->width(), fResto.height());
        fResto.setLeft(fResto.left() + pPainel->width());
    }
    return *this;
}

TEncaixe& TEncaixe::Direita(QWidget* pPainel) {
    if (!pPainel->isHidden()) {
        // Same as Base along the width: the rest narrows first, and the panel starts where it now
        // ends.
        fResto.setWidth(fResto.width() - pPainel->width());
        pPainel->setGeometry(fResto.left() + fResto.width(), fResto.top(), pPainel->width(), fResto.height());
    }
    return *this;
}

void TEncaixe::Resto(QWidget* pPainel) {
    // A window smaller than its docked panels leaves an empty rest, never a negative one.
    pPainel->setGeometry(fResto.left(), fResto.top(), qMax(0, fResto.width()), qMax(0, fResto.height()));
}
