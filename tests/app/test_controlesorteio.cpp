/*
 * Checks TControleSorteio::CarregarGanhadores against draws built with the GanhadoresTeste helpers
 * on a fresh database. The list it returns should hold, newest first, only the draws that name a
 * winning coupon. Each draw carries its prize, the prize's picture and the coupon with its person.
 */
#include "GanhadoresTeste.h"
#include "app/TControleSorteio.h"

namespace {
class ControleSorteio : public GanhadoresTeste {};

// A moment in March 2024, the month the fixture's clock stands in; 10:00 unless pHora says
// otherwise.
QDateTime Dia(int pDia, QTime pHora = QTime(10, 0)) { return QDateTime(QDate(2024, 3, pDia), pHora); }
} // namespace

TEST_F(ControleSorteio, ListsEveryDrawWithAWinnerNewestFirstWithItsPrizeAndCoupon) {
    InserirPremio(1, "TV", Literal(FotoPremio()));
    InserirPremio(2, "Jantar");
    InserirCupom(1, "Ana");
    InserirCupom(2, "Bia");
    InserirCupom(3, "Caio");
    InserirCupom(4, "Duda");
    // The arguments are code, moment, prize and winning coupon, then status (1 by default) and
    // type (0 by default).
    InserirSorteio(10, Dia(10), 1, 1);
    InserirSorteio(11, Dia(12), 2, 2, 1, 1);
    InserirSorteio(12, Dia(12), 1, 3);        // same moment: the higher code is newer
    InserirSorteio(13, Dia(14), 2, {});       // run without a winner: not a winner
    InserirSorteio(14, Dia(13), 2, 4, 2);     // cancelled after the winner was named
    InserirSorteio(15, Dia(20), 1, {}, 0);    // still to be run

    const auto lista = TControleSorteio::CarregarGanhadores();

    struct Esperado {
        int sorteio, premio;
        const char* descricao;
        int cupom;
        const char* nome;
    };
    // Newest first: 14 (day 13) comes before 12 and 11 (both day 12, where the higher code 12
    // comes first), then 10. Draws 13 and 15 are left out since they name no coupon.
    const Esperado esperados[] = {
        {14, 2, "Jantar", 4, "Duda"}, {12, 1, "TV", 3, "Caio"}, {11, 2, "Jantar", 2, "Bia"}, {10, 1, "TV", 1, "Ana"}};
    ASSERT_EQ(lista->Count(), int(std::size(esperados)));
    for (int i = 0; i < lista->Count(); ++i) {
        SCOPED_TRACE(i);
        const TSorteio& s = *(*lista)[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(s.Codigo(), e.sorteio);
        ASSERT_NE(s.Premio(), nullptr);
        EXPECT_EQ(s.Premio()->codigo(), e.premio);
        EXPECT_EQ(s.Premio()->descricao(), e.descricao);
        // Only prize 1 was given a picture, so the picture is empty exactly for prize 2.
        EXPECT_EQ(s.Premio()->Imagem().Vazia(), e.premio == 2) << "the prize comes with its picture";
        EXPECT_EQ(s.Cupom->Codigo(), e.cupom);
        EXPECT_EQ(s.Cupom->Nome(), e.nome);
        EXPECT_EQ(s.Cupom->PessoaCod(), e.cupom);
    }
    // Draw 14 has status 2: it keeps its coupon in the list, yet ganhador() reads empty.
    EXPECT_EQ((*lista)[0]->ganhador(), "") << "a cancelled draw names nobody";
    EXPECT_EQ((*lista)[1]->ganhador(), "Caio");
    // Entry 2 is draw 11, the only one inserted with type 1.
    EXPECT_EQ((*lista)[2]->GetTipoString(), "Mensal");
}

TEST_F(ControleSorteio, WithoutWinningDrawsTheListIsEmpty) {
    InserirPremio(1, "TV");
    InserirSorteio(1, Dia(1), 1, {});
    EXPECT_TRUE(TControleSorteio::CarregarGanhadores()->IsEmpty());
}

// A prize whose stored picture can't be read still lists its winner, without the picture.
TEST_F(ControleSorteio, APrizePictureThatIsNoPictureListsTheWinnerWithoutIt) {
    // Four bytes that no image decoder reads as a picture.
    InserirPremio(1, "TV", "x'00010203'");
    InserirCupom(1, "Ana");
    InserirSorteio(1, Dia(1), 1, 1);
    const auto lista = TControleSorteio::CarregarGanhadores();
    ASSERT_EQ(lista->Count(), 1);
    EXPECT_EQ((*lista)[0]->Premio()->descricao(), "TV");
    EXPECT_TRUE((*lista)[0]->Premio()->Imagem().Vazia());
    EXPECT_FALSE((*lista)[0]->Premio()->AvisoImagem().isEmpty());
    EXPECT_EQ((*lista)[0]->Cupom->Nome(), "Ana");
}
