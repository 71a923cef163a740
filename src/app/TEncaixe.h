#pragma once

#include <QRect>

class QWidget;

// Docks panels against the edges of what is left of an area, the way the panels of the
// program's full-screen windows are designed: a panel docked at the top or bottom keeps its
// height and takes the whole width, one docked left or right keeps its width and takes the
// whole height, and a hidden panel takes no room.
class TEncaixe {
public:
    explicit TEncaixe(const QRect& pArea) : fResto(pArea) {}

    TEncaixe& Topo(QWidget* pPainel);
    TEncaixe& Base(QWidget* pPainel);
    TEncaixe& Esquerda(QWidget* pPainel);
    TEncaixe& Direita(QWidget* pPainel);
    // The panel fills whatever is left.
    void Resto(QWidget* pPainel);

private:
    QRect fResto;
};
