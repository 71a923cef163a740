/*
 * Tests the prize command's create, edit, delete and lookup operations, and its register entry
 * point. Each test is checked against the rows left in the prize table and against the messages
 * captured by the scripted responder. Every test starts from the fixture's fixed clock, active
 * user 7 and three stored prizes, one of them referenced by a draw; TearDown undoes the window
 * hooks, the user and the clock in the reverse order of SetUp. The lookup tests hand
 * ConduzirJanela the actions for the search window (and the nested register window) before calling
 * LocalizarPremio. The failure tests check the warning text and also that the table and the shared
 * transaction are as they were.
 */
#include "../forms/ConduzirJanela.h"
#include "../output/DirigirModal.h" // Digitar, Tecla

#include "../forms/PremioTeste.h"
#include "DmTeste.h"
#include "access/TCmdUsuario.h"
#include "commands/TCmdPremio.h"
#include "db/TDevolveQuery.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "forms/TFCadPremio.h"
#include "forms/TFLocalizar.h"
#include "forms/TJanelasPremio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TPremio.h"
#include "util/TRelogio.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The clock is fixed to this day in SetUp, so a new prize's stamped date can be compared with it
// exactly.
const QDate kHoje(2025, 6, 10);

// Three prizes, the second used by a draw; the clock stands on 10 June; user 7 is logged in.
class CmdPremio : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown releases the clock with TRelogio::Liberar, so the fixed time does not outlive
        // the test.
        TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
        // PrizeRegisteredFromTheLookupCanBeChosenAtOnce expects a prize registered through the
        // window to carry this user (usuario_RG 7).
        TCmdUsuario::GetInstance().SetUsuario(7);
        // This is paired with Desinstalar in TearDown. RegisterAnswersWhetherTheWindowOpened also
        // swaps the new-prize window through SetJanelaNovoPremio.
        TJanelasPremio::Instalar();
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (2, 'BICICLETA ARO 26')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (3, 'JANTAR PARA DOIS')");
        // Draw 1 points at prize 2, which is why ExcluirPremio refuses to delete prize 2.
        db.Executar("INSERT INTO sorteio (sor_codigo, pre_codigo, sor_status) VALUES (1, 2, 0)");
        // With the generator at 10, the next prize given code 0 gets 11 and the one after it gets
        // 12.
        db.Executar("SET GENERATOR GEN_PREMIO TO 10");
        // The edit tests expect the user and date stored here to survive an edit. The lookup test
        // expects this row's picture to match Figura(30, 20).
        GravarPremio(1, "TV LED 42", true);
    }
    void TearDown() override {
        TJanelasPremio::Desinstalar();
        TCmdUsuario::GetInstance().DesativaUsuario();
        TRelogio::Liberar();
    }

    static std::optional<PremioGravado> Ler(int pCodigo) { return LerPremio(pCodigo); }
    static int Quantos() { return QuantosPremios(); }
    // Each request is joined as "title | text", so a single list comparison checks both the
    // caption and the wording of every warning.
    QStringList Avisos() const {
        QStringList textos;
        for (const TPedidoMsg& p : msgs.Pedidos())
            textos << p.Titulo + " | " + p.Texto;
        return textos;
    }

    DmTeste db;
    // Records every message the commands raise; tests read it with Pedidos and empty it with
    // Limpar.
    TRespondedorRoteiro msgs;
};

TEST_F(CmdPremio, NewPrizeIsNumberedStampedAndStoredWithItsPicture) {
    // The padded description is stored trimmed, as "CAFETEIRA". Code 0 takes the generator's next
    // value, 11.
    EXPECT_TRUE(TCmdPremio().NovoPremio(0, 7, " CAFETEIRA ", Figura(12, 8)));
    // Code 0 again takes 12. An empty TImagem is stored as a null picture.
    EXPECT_TRUE(TCmdPremio().NovoPremio(0, 8, "TOALHA", TImagem()));
    EXPECT_TRUE(TCmdPremio().NovoPremio(40, 8, "ROUPAO", TImagem()));
    EXPECT_TRUE(msgs.Pedidos().isEmpty());

    const auto cafeteira = Ler(11);
    ASSERT_TRUE(cafeteira) << "code 0 takes the next number of GEN_PREMIO";
    EXPECT_EQ(cafeteira->descricao, "CAFETEIRA");
    EXPECT_EQ(cafeteira->usuario, 7);
    EXPECT_EQ(cafeteira->data, kHoje);
    EXPECT_TRUE(MesmaFigura(cafeteira->imagem, Figura(12, 8).imagem));
    const auto toalha = Ler(12);
    ASSERT_TRUE(toalha);
    EXPECT_TRUE(toalha->imagem.isNull());
    EXPECT_TRUE(Ler(40)) << "a given code is kept";
    // The 3 prizes from SetUp plus the 3 added here give 6.
    EXPECT_EQ(Quantos(), 6);
}

// Edits start from the stored prize: who registered it and when stay as they were.
struct CasoEdicao {
    const char* nome;
    // This width builds the picture handed to EditarPremio, always 20 pixels high.
    int larguraPassada; // 0: an empty picture
    // Asks the command to clear the stored picture whatever picture is passed.
    bool limpar;
    // Whether the stored picture should read back as null, which is distinct from merely having
    // zero width.
    bool esperaNula;
    int larguraEsperada; // 0: no picture
};

void PrintTo(const CasoEdicao& c, std::ostream* os) { *os << c.nome; }

class EditarPremio : public CmdPremio, public ::testing::WithParamInterface<CasoEdicao> {};

TEST_P(EditarPremio, ChangesDescriptionAndPictureOnly) {
    const CasoEdicao& c = GetParam();
    // A width of 0 passes an empty TImagem instead of a drawn figure.
    const TImagem figura = c.larguraPassada ? Figura(c.larguraPassada, 20) : TImagem();
    EXPECT_TRUE(TCmdPremio().EditarPremio(1, "TV LED 50", figura, c.limpar));
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
    const auto g = Ler(1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->descricao, "TV LED 50");
    // The user and date written by GravarPremio in SetUp must be unchanged: an edit touches only
    // the description and the picture.
    EXPECT_EQ(g->usuario, 2);
    EXPECT_EQ(g->data, QDate(2025, 1, 15));
    EXPECT_EQ(g->imagemNula, c.esperaNula);
    EXPECT_EQ(g->imagem.width(), c.larguraEsperada);
}

// FiguraVaziaSemLimpar stores an empty but non-null picture in place of the 30-wide one.
// LimparMesmoComFiguraPassada shows that clearing wins over a passed picture, leaving it null.
INSTANTIATE_TEST_SUITE_P(
    CmdPremio, EditarPremio,
    ::testing::Values(CasoEdicao{"NovaFigura", 16, false, false, 16},
                      CasoEdicao{"MesmaFigura", 30, false, false, 30},
                      CasoEdicao{"FiguraVaziaSemLimpar", 0, false, false, 0},
                      CasoEdicao{"LimparMesmoComFiguraPassada", 16, true, true, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// A failed write leaves the table as it was and tells the desk with the command's warning.
TEST_F(CmdPremio, FailedWritesRollBackAndWarn) {
    const QString longa(201, u'X'); // the column holds 200
    struct Caso {
        const char* nome;
        std::function<bool()> executar;
        QString aviso;
    };
    // Code 99 does not exist and code 0 names no prize, yet both must fail with the same edit
    // warning as an over-long description.
    const QList<Caso> casos = {
        {"new, description too long", [&] { return TCmdPremio().NovoPremio(0, 7, longa, TImagem()); },
         "Não foi possível incluir o prêmio."},
        {"edit, description too long", [&] { return TCmdPremio().EditarPremio(3, longa, TImagem(), false); },
         "Não foi possível editar o prêmio."},
        {"edit, prize deleted meanwhile", [&] { return TCmdPremio().EditarPremio(99, "NOVO", TImagem(), false); },
         "Não foi possível editar o prêmio."},
        {"edit, no prize", [&] { return TCmdPremio().EditarPremio(0, "NOVO", TImagem(), false); },
         "Não foi possível editar o prêmio."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The responder is emptied per case, so each case compares only its own warning.
        msgs.Limpar();
        EXPECT_FALSE(c.executar());
        EXPECT_EQ(Avisos(), QStringList{"Atenção! | " + c.aviso});
        EXPECT_EQ(Quantos(), 3) << "no prize registered in place of the one edited";
        // Prize 3 is the one two of the cases try to edit; its description must be untouched after
        // the failed write.
        EXPECT_EQ(Ler(3)->descricao, "JANTAR PARA DOIS");
    }
}

// The program's shared transaction may hold another window's work: a prize command that
// fails must not undo it.
TEST_F(CmdPremio, FailureLeavesOtherPendingWorkAlone) {
    // This query inserts prize 77 in the shared transaction without committing it; it stands for
    // another window's pending work.
    TQueryEmprestada outra(Dm().GetQuery());
    outra->SQL() = QStringList{"INSERT INTO premio (pre_codigo, pre_descricao) VALUES (77, 'PENDENTE')"};
    outra->ExecSQL();
    EXPECT_FALSE(TCmdPremio().NovoPremio(0, 7, QString(300, u'X'), TImagem()));
    // The failed NovoPremio must neither commit nor roll back this transaction, so it is still
    // open here and row 77 is still visible.
    ASSERT_TRUE(Dm().Trans1()->InTransaction());
    EXPECT_EQ(Dm().GetCod("SELECT pre_descricao FROM premio WHERE pre_codigo = 77").toString(), "PENDENTE");
    // The pending row is rolled back by hand so it does not stay in the transaction.
    Dm().Trans1()->Rollback();
}

TEST_F(CmdPremio, DeleteRemovesTheLoadedPrize) {
    TQueryEmprestada q(Dm().GetQuery());
    // ExcluirPremio takes a loaded TPremio rather than a code, so the record is read first.
    TPremio premio(3, q.get());
    premio.Carregar();
    EXPECT_TRUE(TCmdPremio().ExcluirPremio(premio));
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
    EXPECT_FALSE(Ler(3));
    EXPECT_EQ(Quantos(), 2);
}

TEST_F(CmdPremio, DeleteOfAPrizeADrawUsesIsRefusedAndRolledBack) {
    TQueryEmprestada q(Dm().GetQuery());
    TPremio premio(2, q.get());
    premio.Carregar();
    EXPECT_FALSE(TCmdPremio().ExcluirPremio(premio));
    EXPECT_EQ(Avisos(), QStringList{"Atenção! | Não foi possível excluir o prêmio. Ele é usado pelo sorteio 1."});
    // After the refusal, the record's own transaction is no longer open: the attempted delete was
    // undone.
    EXPECT_FALSE(premio.Qry()->Transaction()->InTransaction()) << "rolled back";
    ASSERT_TRUE(Ler(2));
    EXPECT_EQ(Ler(2)->descricao, "BICICLETA ARO 26");
}

TEST_F(CmdPremio, LookupListsCodeAndDescriptionAndLoadsTheChosenPrize) {
    // The search is case-insensitive: "tv led" finds "TV LED 42", and Return chooses it. Before
    // any search the grid lists all 3 prizes.
    ConduzirJanela<TFLocalizar> usuario([](TFLocalizar& janela) {
        QTableWidget* grid = janela.Grid();
        ASSERT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Código");
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Descrição");
        EXPECT_EQ(grid->columnWidth(0), 50);
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        EXPECT_EQ(grid->rowCount(), 3);
        auto* pesquisa = janela.findChild<QLineEdit*>("EdtPesquisar");
        Digitar(pesquisa, "tv led");
        Tecla(pesquisa, Qt::Key_Return);
    });
    const std::unique_ptr<TPremio> premio = TCmdPremio().LocalizarPremio();
    ASSERT_TRUE(premio);
    EXPECT_EQ(premio->codigo(), 1);
    EXPECT_EQ(premio->descricao(), "TV LED 42");
    // The picture is not one of the grid's two columns, so matching it proves the chosen prize was
    // read in full.
    EXPECT_TRUE(MesmaFigura(premio->Imagem().imagem, Figura(30, 20).imagem)) << "the whole record is loaded";
}

TEST_F(CmdPremio, LookupClosedWithoutChoosingGivesAClearedPrize) {
    // Closing with Esc still yields a TPremio, one whose code is 0 and whose description is empty,
    // rather than a null pointer.
    ConduzirJanela<TFLocalizar> usuario([](TFLocalizar& janela) { janela.acEsc()->trigger(); });
    const std::unique_ptr<TPremio> premio = TCmdPremio().LocalizarPremio();
    ASSERT_TRUE(premio);
    EXPECT_EQ(premio->codigo(), 0);
    EXPECT_EQ(premio->descricao(), "");
}

// The lookup's register button opens the new-prize window; what is registered there, in
// the active user's name, can be chosen at once.
TEST_F(CmdPremio, PrizeRegisteredFromTheLookupCanBeChosenAtOnce) {
    ConduzirJanela<TFLocalizar> lookup([](TFLocalizar& janela) {
        {
            // The register window's actions must be set before btnCadastrar is clicked. The block
            // ends this ConduzirJanela before the search continues.
            ConduzirJanela<TFCadPremio> cadastro([](TFCadPremio& dialogo) {
                EXPECT_EQ(dialogo.windowTitle(), "Incluir Prêmio");
                // Typed in lower case; the lookup later finds it as "CAFETEIRA".
                Digitar(dialogo.findChild<QLineEdit*>("edtDescricao"), "cafeteira");
                dialogo.findChild<QPushButton*>("bntOK")->click();
            });
            janela.findChild<QPushButton*>("btnCadastrar")->click();
        }
        // After the register window closes, the grid shows the new prize as a 4th row.
        EXPECT_EQ(janela.Grid()->rowCount(), 4) << "the list is read again";
        auto* pesquisa = janela.findChild<QLineEdit*>("EdtPesquisar");
        Digitar(pesquisa, "CAFE");
        Tecla(pesquisa, Qt::Key_Return);
    });
    const std::unique_ptr<TPremio> premio = TCmdPremio().LocalizarPremio();
    // The prize registered from the window took the generator's next value, 11.
    EXPECT_EQ(premio->codigo(), 11);
    EXPECT_EQ(premio->descricao(), "CAFETEIRA");
    EXPECT_EQ(premio->usuario_RG(), 7);
}

TEST_F(CmdPremio, RegisterAnswersWhetherTheWindowOpened) {
    int aberturas = 0;
    // The counter shows whether the installed window was actually called.
    TCmdPremio::SetJanelaNovoPremio([&] { ++aberturas; });
    EXPECT_TRUE(TCmdPremio().Cadastrar());
    TCmdPremio::SetJanelaNovoPremio([&] {
        ++aberturas;
        throw std::runtime_error("sem tela");
    });
    // A throw from the window is caught and turned into false.
    EXPECT_FALSE(TCmdPremio().Cadastrar()) << "an error while opening";
    TCmdPremio::SetJanelaNovoPremio({});
    EXPECT_FALSE(TCmdPremio().Cadastrar()) << "no window installed";
    // Only the two installed functions ran; the empty one opened nothing.
    EXPECT_EQ(aberturas, 2);
}

} // namespace
