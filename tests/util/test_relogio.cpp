/*
 * Checks that a fixed clock holds until released, and that the computer name is non-empty, at most
 * 15 characters long and has no domain part.
 */
#include "util/TApi.h"
#include "util/TRelogio.h"

#include <gtest/gtest.h>

TEST(Relogio, FixedMomentStandsUntilReleased) {
    const QDateTime momento(QDate(2025, 1, 31), QTime(23, 59, 59));
    TRelogio::Fixar(momento);
    EXPECT_EQ(TRelogio::Agora(), momento);
    EXPECT_EQ(TRelogio::Hoje(), QDate(2025, 1, 31));
    TRelogio::Liberar();
    // After release only the year is checked, since the real date is unknown.
    EXPECT_GE(TRelogio::Hoje().year(), 2025);
}

TEST(Api, ComputerNameIsShortAndWithoutDomain) {
    const QString nome = TApi::NomeComputador();
    EXPECT_FALSE(nome.isEmpty());
    EXPECT_LE(nome.size(), 15);
    EXPECT_FALSE(nome.contains(u'.'));
}
