#include "DmTeste.h"
#include "commands/TAvisosPendentes.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "util/TRelogio.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {
const QDateTime kInicio(QDate(2025, 6, 10), QTime(23, 59, 59));
constexpr int kPassoMinutos = 5; // the draw server's refresh

class AvisosPendentes : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(kInicio);
        fDm.emplace();
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        TAvisoSorteio aviso;
        aviso.sorteio = 7;
        aviso.assunto = QStringLiteral("Sorteio nº 7");
        aviso.corpo = QStringLiteral("<p>Ganhador</p>");
        TAvisosPendentes::Registrar(*q, aviso);
        q.reset();
        t->Commit();
    }
    void TearDown() override {
        fDm.reset();
        TRelogio::Liberar();
    }
    // Plays the draw server's refreshes for pMinutos with a mail server that always fails,
    // from minute pDe; returns the minutes at which the notice was tried.
    QList<int> Tentar(int pDe, int pMinutos) {
        QList<int> tentativas;
        for (int m = pDe; m < pDe + pMinutos; m += kPassoMinutos) {
            TRelogio::Fixar(kInicio.addSecs(m * 60));
            for (const TAvisoSorteio& a : TAvisosPendentes::AEnviar()) {
                TAvisosPendentes::IniciarTentativa(a.sorteio);
                TAvisosPendentes::Falhou(a.sorteio, QStringLiteral("conexão recusada"));
                tentativas << m;
            }
        }
        return tentativas;
    }
    std::optional<DmTeste> fDm;
};
} // namespace

// A mail server down for days: the first retry comes at the next refresh after five
// minutes, later ones wait twice as long each time, up to a day; the notice is never given up.
TEST_F(AvisosPendentes, ANoticeThatKeepsFailingIsTriedLessOftenButAtLeastOnceADay) {
    const int dia = 24 * 60;
    const QList<int> tentativas = Tentar(0, 4 * dia);
    EXPECT_EQ(tentativas, (QList<int>{0, 5, 15, 35, 75, 155, 315, 635, 1275, 2555, 3995, 5435}));
    EXPECT_EQ(TAvisosPendentes::Estado(7).tentativas, tentativas.size());
    EXPECT_FALSE(TAvisosPendentes::Estado(7).enviado);
    EXPECT_EQ(TAvisosPendentes::QuantidadePendente(), 1);

    // Once it goes, it is never tried again.
    TAvisosPendentes::Enviado(7);
    EXPECT_TRUE(Tentar(4 * dia, 2 * dia).isEmpty());
    EXPECT_EQ(TAvisosPendentes::QuantidadePendente(), 0);
}
