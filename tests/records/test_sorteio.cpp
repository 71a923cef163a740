/*
 * Tests TSorteio, the draw of a prize among coupons: which coupons are valid for a draw's type and
 * date, automatic and manual picks, how a run draw is written to the sorteio table, and how a
 * saved row loads back. The Sorteio fixture seeds prize 1, two stays, eleven coupons and two
 * earlier draws. Validos runs the draw's own script of valid coupons, so the tests can compare
 * that script with ValidarCupom. Picks write through the database transaction, so tests that
 * repeat picks either roll back or rely on past winners being excluded.
 */
#include "RegistrosTeste.h"
#include "records/TSorteio.h"

#include <QSet>
#include <map>

namespace {
// Midnight of March 5th 2024, the day most seeded coupons carry.
const QDateTime k5Mar2024{QDate(2024, 3, 5), QTime(0, 0)};

// Coupons of a small hotel: stay 1 left on 03/10/2024, stay 2 stays all year.
//  1  stay 1, 03/05/2024                    valid
//  2  stay 1, 03/12/2024                    after the departure
//  3  stay 99 (row gone), 03/05/2024
//  4  stay 2, 03/05/2024                    won draw 100 (run)
//  5  stay 2, 03/05/2024                    won draw 101 (cancelled)
//  6  stay 2, 03/05/2023                    March of the year before
//  7  stay 2, 07/01/2024
//  8  stay 2 but occupancy 30, 03/05/2024   does not belong to that stay
//  9  stay 2, 03/06/2024
//  0, -5  stay 1, 03/05/2024                numbered 0 or less: never a candidate
class Sorteio : public RegistrosTeste {
protected:
    // Stay 1 with occupancy 10 leaves on 03/10/2024, and stay 2 with occupancy 20 stays until
    // 12/31/2024. Draw 100 has run (status 1) with winner 4, and draw 101 is cancelled (status 2)
    // with winner 5; the validity cases show that both winners are excluded.
    void SetUp() override {
        RegistrosTeste::SetUp();
        InserirPremio(1);
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 10, '2024-03-10')");
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (2, 20, '2024-12-31')");
        const char* cupons[] = {"1, 1, 10, '2024-03-05', 'Ana'",  "2, 1, 10, '2024-03-12', 'Ana'",
                                "3, 99, 10, '2024-03-05', 'Bia'", "4, 2, 20, '2024-03-05', 'Caio'",
                                "5, 2, 20, '2024-03-05', 'Caio'", "6, 2, 20, '2023-03-05', 'Caio'",
                                "7, 2, 20, '2024-07-01', 'Caio'", "8, 2, 30, '2024-03-05', 'Caio'",
                                "9, 2, 20, '2024-03-06', 'Caio'",   "0, 1, 10, '2024-03-05', 'Zé'",
                                "-5, 1, 10, '2024-03-05', 'Zé'"};
        for (const char* c : cupons)
            Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, psh_codigo, esa_codigo, cps_data, "
                                    "cps_nome) VALUES (%1)")
                         .arg(c));
        Executar(
            "INSERT INTO sorteio (sor_codigo, pre_codigo, cps_codgan, sor_status) VALUES (100, 1, 4, 1)");
        Executar(
            "INSERT INTO sorteio (sor_codigo, pre_codigo, cps_codgan, sor_status) VALUES (101, 1, 5, 2)");
    }

    // Collects the first column of every row the draw's validity script returns.
    QSet<int> Validos(TSorteio& pSorteio) {
        std::unique_ptr<TQuery> q(Dm().GetQuery());
        q->SQL() = pSorteio.ScriptCuponsValidos();
        QSet<int> codigos;
        for (q->Open(); !q->Eof(); q->Next())
            codigos << q->Fields(0).AsInteger();
        return codigos;
    }

    // Reads one column of a stored draw; callers pass an expression such as a COALESCE when they
    // need to tell NULL apart.
    QVariant Coluna(int pSorteio, const QString& pColuna) {
        return Valor(
            QStringLiteral("SELECT %1 FROM sorteio WHERE sor_codigo = %2").arg(pColuna).arg(pSorteio));
    }
};

// One period to check: nome for the trace, tipo set after construction, data as the draw's date,
// and validos as the coupon numbers expected.
struct CasoValidade {
    const char* nome;
    int tipo;
    QDateTime data;
    QSet<int> validos;
};
} // namespace

TEST_F(Sorteio, OnlyCouponsOfAnExistingStayBeforeDepartureNeverWonAndInThePeriodAreValid) {
    // Traced for the first case, 03/05: coupon 1 is valid, 2 is dated after stay 1's departure, 3
    // has no stay row, 4 and 5 have already won, 6 and 7 fall on other days, 8's occupancy differs
    // from its stay's, 9 is the next day, and 0 and -5 are not positive. The time 14:30 changes
    // nothing. Type 5 applies no period at all, leaving every coupon that passes the other rules.
    const CasoValidade casos[] = {
        {"daily with a time of day", TSorteio::tpDiario, QDateTime(QDate(2024, 3, 5), QTime(14, 30)), {1}},
        {"daily, next day", TSorteio::tpDiario, QDateTime(QDate(2024, 3, 6), QTime(0, 0)), {9}},
        {"monthly March 2024", TSorteio::tpMensal, k5Mar2024, {1, 9}},
        {"monthly March 2023", TSorteio::tpMensal, QDateTime(QDate(2023, 3, 20), QTime(0, 0)), {6}},
        {"yearly 2024", TSorteio::tpAnual, k5Mar2024, {1, 7, 9}},
        {"yearly 2023", TSorteio::tpAnual, QDateTime(QDate(2023, 1, 1), QTime(0, 0)), {6}},
        {"unknown type, no period", 5, k5Mar2024, {1, 6, 7, 9}},
    };
    for (const CasoValidade& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetTipo is used because the constructor turns an unknown type into tpDiario, as the test
        // of texts shows, while SetTipo keeps 5.
        TSorteio s(0, TSorteio::tpDiario, 1, 0, c.data, true, nullptr);
        s.SetTipo(c.tipo);
        EXPECT_EQ(Validos(s), c.validos);
        // Each number from -5 to 9, including those with no coupon, must get the same answer from
        // ValidarCupom as from the script.
        for (int cupom = -5; cupom <= 9; ++cupom)
            EXPECT_EQ(s.ValidarCupom(cupom), c.validos.contains(cupom)) << "coupon " << cupom;
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM sorteio").toInt(), 2) << "checking writes nothing";
}

TEST_F(Sorteio, WithNoValidCouponTheDrawRunsWithoutWinnerAtTheMomentItRan) {
    // Scheduled for 01/01/2025, a day with no coupon; the fourth argument is written as sor_usuarg
    // 4.
    TSorteio s(0, TSorteio::tpDiario, 1, 4, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), true, nullptr);
    EXPECT_EQ(s.ganhador(), "");
    // Zero means no winner; the draw is still run and saved.
    EXPECT_EQ(s.SorteioAutomatico(), 0);
    EXPECT_EQ(s.Codigo(), 1) << "numbered by GEN_SORTEIO";
    // sor_data and sor_datarg hold the moment of the run, while sor_mes 1 and sor_ano 2025 stay
    // those of the scheduled date; the type is 0 for daily, the winner is null, the status is 1
    // for run, automatic is 1 and prize taken is 0.
    const QStringList esperado{"UPDATE OR INSERT INTO sorteio (",
                               "sor_codigo",
                               ", sor_data",
                               ", sor_mes",
                               ", sor_ano",
                               ", sor_tipo",
                               ", cps_codgan",
                               ", pre_codigo",
                               ", sor_datarg",
                               ", sor_usuarg",
                               ", sor_status",
                               ", sor_automatico",
                               ", sor_pretirado",
                               ") VALUES (",
                               "1",
                               ", '03/15/2024 14:30:45'",
                               ", 1",
                               ", 2025",
                               ", 0",
                               ", null",
                               ", 1",
                               ", '03/15/2024 14:30:45'",
                               ", 4",
                               ", 1",
                               ", 1",
                               ", 0",
                               ") MATCHING (sor_codigo)"};
    EXPECT_EQ(s.Qry()->SQL(), esperado);
    EXPECT_EQ(s.Data(), kAgora);
    EXPECT_EQ(s.Status(), TSorteio::stRealizado);
    EXPECT_EQ(s.ganhador(), QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS"));
    // COALESCE turns the NULL winner into -1, which no coupon here uses.
    EXPECT_EQ(Coluna(1, "COALESCE(cps_codgan, -1)").toInt(), -1);
}

// A run draw's date becomes the moment it ran, so each pick starts from a scheduled draw.
TEST_F(Sorteio, TheOnlyValidCouponAlwaysWins) {
    for (int i = 0; i < 20; ++i) {
        // Only coupon 1 is valid on 03/05, as traced in the validity cases.
        TSorteio s(60, TSorteio::tpDiario, 1, 0, QDateTime(QDate(2024, 3, 5), QTime(9, 0)), true, nullptr);
        EXPECT_EQ(s.SorteioAutomatico(), 1);
        // Rolling back undoes the written draw, so coupon 1 has not won yet when the next
        // iteration picks.
        Dm().Trans1()->Rollback();
    }
}

// Each draw run in the transaction excludes its winner from the next: three draws of 2024
// share out its three valid coupons and a fourth finds none.
TEST_F(Sorteio, AWinnerIsNotValidForALaterDraw) {
    QSet<int> vencedores;
    // Nothing is rolled back here: each written winner stays in the transaction and drops out of
    // the valid set for the next draw.
    for (int codigo = 60; codigo < 63; ++codigo) {
        TSorteio s(codigo, TSorteio::tpAnual, 1, 0, k5Mar2024, true, nullptr);
        vencedores << s.SorteioAutomatico();
    }
    // Yearly 2024 leaves coupons 1, 7 and 9, so three draws must take all three, in any order.
    EXPECT_EQ(vencedores, (QSet<int>{1, 7, 9}));
    TSorteio quarto(63, TSorteio::tpAnual, 1, 0, k5Mar2024, true, nullptr);
    EXPECT_EQ(quarto.SorteioAutomatico(), 0);
}

// A refused coupon must leave the draw as it was: its period above all, or the next coupon
// typed would be checked against the day the window is open (coupon 10 is of "today").
TEST_F(Sorteio, AManualDrawWithAnInvalidCouponChangesNothingAndKeepsItsPeriod) {
    // Coupon 10 is dated 03/15/2024, the day kAgora falls on, so it would pass only if the period
    // had moved to today.
    Executar("INSERT INTO cupomsorteio (cps_codigo, psh_codigo, esa_codigo, cps_data) VALUES (10, 2, 20, '2024-03-15')");
    const QDateTime marcada(QDate(2024, 3, 5), QTime(23, 59, 59));
    // Uses its own transaction and query, so the draw's writes can be checked before commit and
    // then rolled back.
    std::unique_ptr<TTransacao> t(Dm().GetTransaction());
    std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
    TSorteio s(70, TSorteio::tpDiario, 1, 0, marcada, false, q.get());
    // Coupon 2 is dated after its stay's departure, 0 is not positive and 10 is from another day.
    // Coupon 10 is tried twice, so a refusal that moved the period to today would let the second
    // try pass.
    for (const int cupom : {2, 0, 10, 10}) {
        SCOPED_TRACE(cupom);
        EXPECT_FALSE(s.SorteioManual(cupom));
        EXPECT_EQ(s.Data(), marcada);
        EXPECT_EQ(s.Status(), TSorteio::stARealizar);
        EXPECT_EQ(TDm::GetCod(q.get(), "SELECT COUNT(*) FROM sorteio WHERE sor_codigo = 70").toInt(), 0);
    }
    // Coupon 1 is valid on 03/05 and is accepted.
    EXPECT_TRUE(s.SorteioManual(1));
    EXPECT_EQ(s.Data(), kAgora) << "a run draw's date is the moment it ran";
    // Reads the row as winner/status: here coupon 1 and status 1.
    EXPECT_EQ(TDm::GetCod(q.get(), "SELECT COALESCE(cps_codgan, 0) || '/' || sor_status FROM sorteio "
                                   "WHERE sor_codigo = 70")
                  .toString(),
              "1/1");
    // Seen from outside this uncommitted transaction, the row does not exist yet.
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM sorteio WHERE sor_codigo = 70").toInt(), 0) << "the caller commits";
    t->Rollback();
}

TEST_F(Sorteio, ADrawWithoutAPrizeIsNeverWritten) {
    // Prize 0 means the draw has no prize.
    TSorteio s(0, TSorteio::tpDiario, 0, 0, k5Mar2024, true, nullptr);
    s.Incluir();
    // Coupon 1 is still picked, but neither Incluir nor the run writes anything, so the code stays
    // 0 and only the two seeded draws remain.
    EXPECT_EQ(s.SorteioAutomatico(), 1) << "the pick still happens";
    EXPECT_EQ(s.Codigo(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM sorteio").toInt(), 2);
}

TEST_F(Sorteio, LoadsSwitchesAsTrueOnlyForOneAndANullWinnerAsZero) {
    // sor_automatico 2 and sor_pretirado 1 check that only the value 1 reads as true; cps_codgan
    // is left NULL.
    Executar(
        "INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, sor_status, "
        "sor_datarg, sor_usuarg, sor_automatico, sor_pretirado) VALUES (5, '2024-02-01 10:00:00', 2, 2024, "
        "1, 1, 0, '2024-01-20 08:15:00', 3, 2, 1)");
    TSorteio s(5, nullptr);
    s.Carregar();
    EXPECT_EQ(s.Data(), QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    EXPECT_EQ(s.Mes(), 2);
    EXPECT_EQ(s.Ano(), 2024);
    EXPECT_EQ(s.GetTipoString(), "Mensal");
    EXPECT_EQ(s.GetStatusString(), QStringLiteral("À Realizar"));
    EXPECT_EQ(s.CupomCod(), 0);
    EXPECT_EQ(s.Data_RG(), QDateTime(QDate(2024, 1, 20), QTime(8, 15)));
    EXPECT_EQ(s.Usuario_RG(), 3);
    EXPECT_FALSE(s.Automatico());
    EXPECT_TRUE(s.Premio_Retirado());
}

TEST_F(Sorteio, TypeAndStatusTextsMatchExactly) {
    // Type 7 is unknown and becomes tpDiario; the month and year come from the date, March 2024.
    TSorteio s(0, 7, 1, 0, k5Mar2024, true, nullptr);
    EXPECT_EQ(s.Tipo(), TSorteio::tpDiario);
    EXPECT_EQ(s.Mes(), 3);
    EXPECT_EQ(s.Ano(), 2024);
    // Type and status texts must match exactly: a lower-case mensal, and later an unaccented A
    // Realizar, change nothing.
    s.SetTipoString("mensal");
    EXPECT_EQ(s.Tipo(), TSorteio::tpDiario);
    s.SetTipoString("Anual");
    EXPECT_EQ(s.Tipo(), TSorteio::tpAnual);
    s.SetStatusString("A Realizar");
    EXPECT_EQ(s.Status(), TSorteio::stARealizar);
    s.SetStatusString("Cancelado");
    EXPECT_EQ(s.GetStatusString(), "Cancelado");
    // A status with no text gives an empty string.
    s.SetStatus(9);
    EXPECT_EQ(s.GetStatusString(), "");
    // The overload that takes the type as text.
    TSorteio porTexto(0, 1, 0, "Mensal", k5Mar2024, false, nullptr);
    EXPECT_EQ(porTexto.Tipo(), TSorteio::tpMensal);
}

namespace {
// Derives from RegistrosTeste directly, so none of Sorteio's seeded coupons or draws are present.
class SorteioUniforme : public RegistrosTeste {};
} // namespace

// 100 valid coupons, 100,000 automatic picks: the counts must pass a chi-square test at the
// 1% level (99 degrees of freedom). The draw has no prize, so it is never written and every
// pick sees the same 100 coupons; it is monthly, so running it does not move its period.
TEST_F(SorteioUniforme, EveryValidCouponIsEquallyLikelyToWin) {
    constexpr int kCupons = 100;
    constexpr int kSorteios = 100000;
    constexpr double kCritico1Porcento = 134.642;
    // One stay lasting until 12/31/2024, with 100 coupons all dated 03/05/2024 and so all valid
    // for March.
    Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 10, '2024-12-31')");
    {
        std::unique_ptr<TQuery> q(Dm().GetQuery());
        q->SQL() = QStringList{"INSERT INTO cupomsorteio (cps_codigo, psh_codigo, esa_codigo, cps_data) "
                               "VALUES (:c, 1, 10, '2024-03-05')"};
        for (int c = 1; c <= kCupons; ++c) {
            q->ParamByName("c") = c;
            q->ExecSQL();
        }
    }
    // With prize 0 no pick is written, so no coupon ever becomes a past winner.
    TSorteio s(0, TSorteio::tpMensal, 0, 0, k5Mar2024, true, nullptr);
    std::map<int, int> contagem;
    for (int i = 0; i < kSorteios; ++i)
        ++contagem[s.SorteioAutomatico()];
    // With 100 distinct keys, all drawn from coupons 1 to 100, and the smallest key equal to 1, no
    // pick returned 0 for no winner.
    ASSERT_EQ(contagem.size(), size_t(kCupons)) << "every coupon, the last row included, won";
    ASSERT_EQ(contagem.begin()->first, 1);
    // Each coupon expects 100000 / 100 = 1000 wins; a coupon with 1100 wins adds 100*100/1000 = 10
    // to the statistic.
    const double esperado = double(kSorteios) / kCupons;
    double qui2 = 0;
    for (const auto& [cupom, n] : contagem)
        qui2 += (n - esperado) * (n - esperado) / esperado;
    EXPECT_LT(qui2, kCritico1Porcento);
}
