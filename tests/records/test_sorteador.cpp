#include "records/TSorteador.h"

#include <gtest/gtest.h>
#include <vector>

// Every raw value of a small generator is fed once: each index must be reached by the same
// number of raw values and the leftover values must be drawn again, never folded onto the
// low indexes as a plain modulo would.
TEST(Sorteador, EveryIndexIsReachedByTheSameNumberOfRawValues) {
    constexpr quint64 kAmplitude = 256;
    for (const quint32 n : {2u, 3u, 7u, 10u, 100u, 129u, 255u, 256u}) {
        SCOPED_TRACE(n);
        std::vector<int> contagem(n, 0);
        quint64 redesenhados = 0;
        for (quint32 bruto = 0; bruto < kAmplitude; ++bruto) {
            int chamadas = 0;
            const quint32 i = TSorteador::IndiceUniforme(
                n, [&] { return ++chamadas == 1 ? bruto : quint32(n - 1); }, kAmplitude);
            ASSERT_LT(i, n);
            if (chamadas == 1)
                ++contagem[i];
            else {
                ++redesenhados;
                EXPECT_EQ(i, n - 1) << "a rejected value is replaced by the next one";
            }
        }
        for (quint32 i = 0; i < n; ++i)
            EXPECT_EQ(contagem[i], int(kAmplitude / n)) << "index " << i;
        EXPECT_EQ(redesenhados, kAmplitude % n);
    }
}

TEST(Sorteador, NoRowOrOneRowGivesIndexZero) {
    EXPECT_EQ(TSorteador::Indice(0), 0);
    EXPECT_EQ(TSorteador::Indice(1), 0);
    for (int i = 0; i < 1000; ++i) {
        const int k = TSorteador::Indice(3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
    }
}
