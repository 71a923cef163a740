#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Chooses the winning row of a draw. The numbers come from the kernel's cryptographic
// generator: a clock-seeded generator could be replayed by anyone who knows when the draw
// ran.
class TSorteador {
public:
    TSorteador() = delete;

    // A row index from 0 to pQuantidade - 1, every index equally likely; 0 when there is
    // no row.
    static int Indice(int pQuantidade);
    // The source as the draw's record names it.
    static QString Fonte();
    // 32 uniformly distributed bits from getrandom(2); throws when the kernel refuses.
    static quint32 BrutoDoKernel();

    // Reduces raw numbers, uniform over 0 .. pAmplitude - 1, to 0 .. pQuantidade - 1 without
    // bias: raw numbers from the last incomplete block of pQuantidade are thrown away and
    // drawn again, so that every index is reached by the same count of raw numbers.
    static quint32 IndiceUniforme(quint32 pQuantidade, const std::function<quint32()>& pGerador,
                                  quint64 pAmplitude = quint64(1) << 32);
};
