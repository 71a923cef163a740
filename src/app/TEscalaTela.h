#pragma once

#include <QRect>
#include <QSize>

// How much larger than the 1366 x 768 lobby screen the display's screen is. The display is
// laid out for that screen; on a larger one every size, distance and font grows by the same
// factor, so the grid fills the screen and the texts stay readable from across the lobby.
// A smaller screen keeps the designed sizes.
class TEscalaTela {
public:
    static constexpr int kLarguraBase = 1366;
    static constexpr int kAlturaBase = 768;

    TEscalaTela() = default;
    explicit TEscalaTela(QSize pTela);

    double Fator() const { return fFator; }
    int operator()(int pPixels) const;
    QRect operator()(const QRect& pDesenho) const;

private:
    double fFator = 1.0;
};
