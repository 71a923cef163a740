/*
 * Tests the coupon list window TFCupomSorteio, its filter dialog TFSelCupomSorteio and its F3
 * search box against a test database seeded in each test with seven coupons and four draws. The
 * clock is pinned to 10 March 2024 at 15:00, which fixes the dialog's offered period and its
 * checks against today. Modal windows are played by DirigirModal, which receives each modal widget
 * and clicks its buttons found by object name. Message requests are collected by a
 * TRespondedorRoteiro. Results are read from the grid as columns of cell texts or as rows joined
 * by '|'.
 */
#include "../output/DirigirModal.h"

#include "CuponsTeste.h"
#include "db/TIni.h"
#include "forms/TEditData.h"
#include "forms/TFCupomSorteio.h"
#include "forms/TFSelCupomSorteio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TRelogio.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QDate kHoje(2024, 3, 10);
// Exact texts of the two period refusals, compared as whole strings, accents included.
const QString kFimAntesDoInicio = QStringLiteral("Data de fim deve ser maior ou igual a data de inicio");
const QString kInicioDepoisDeHoje = QStringLiteral("Data de início deve ser menor ou igual a data atual");

// Finds a child widget by object name. If it is missing, this records a non-fatal failure naming
// it and returns null.
template <typename T>
T* Filho(const QWidget* pJanela, const char* pNome) {
    T* filho = pJanela->findChild<T*>(QString::fromLatin1(pNome));
    EXPECT_NE(filho, nullptr) << pNome;
    return filho;
}

// A hotel with seven coupons around today, 10 March 2024, at 15:00. Coupon 3 won two
// draws, coupon 9 one; coupon 2 has no arrival. Names hold SOUZA in several ways.
class ListaCupons : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins "now" to 10 March 2024 at 15:00. The default period, the same-day case and the
        // start-after-today refusal are all measured from this day.
        TRelogio::Fixar(QDateTime(kHoje, QTime(15, 0)));
        // A fresh test database for each test. Keeping it in an optional lets TearDown destroy it
        // after the window and the draw configuration.
        db.emplace();
        GravarCupom(*db, 12, "ANA SOUZA", 100, "2024-03-10 08:00:00");
        GravarCupom(*db, 3, "BRUNO LIMA", 1000, "2024-04-09 14:30:00"); // last day of a month from today
        GravarCupom(*db, 7, "CARLA SOUZA", 100, "2024-04-10 00:00:00"); // the day after it
        // One second before today, so it lies just outside any period that starts today.
        GravarCupom(*db, 5, "Daniel Souza", 10, "2024-03-09 23:59:59");
        GravarCupom(*db, 9, "EVA ROCHA", 200, "2024-02-01 10:00:00");
        GravarCupom(*db, 1, "FABIO SOUZANO", 100, "2024-03-10 00:00:00");
        // A coupon with an empty arrival, which every date filter leaves out.
        GravarCupom(*db, 2, "GIL NUNES", 300, "");
        GravarVencedor(*db, 1, 3);
        GravarVencedor(*db, 2, 3);
        GravarVencedor(*db, 3, 9);
        // A fourth draw that names no winning coupon, so that draws without a winner are present
        // while the list is built.
        db->Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_tipo, sor_status) "
                     "VALUES (4, '2024-03-11 20:00:00', 0, 0)");
        // The window is only constructed here. Most tests fill it with CarregarCupons before
        // reading the grid.
        janela = std::make_unique<TFCupomSorteio>();
    }
    void TearDown() override {
        // Teardown undoes SetUp in reverse: the window first, then the draw configuration held in
        // memory, then the database, then the clock.
        janela.reset();
        TConfigSorteio::LiberarDaMemoria();
        db.reset();
        TRelogio::Liberar();
    }

    QTableWidget* Grid() const { return janela->Grid(); }
    QPushButton* Botao(const char* pNome) const { return Filho<QPushButton>(janela.get(), pNome); }
    // A missing item reads as an empty string, so the single empty row of an empty list shows as
    // "||||".
    QString Celula(int pLinha, int pColuna) const {
        const QTableWidgetItem* item = Grid()->item(pLinha, pColuna);
        return item ? item->text() : QString();
    }
    QStringList Coluna(int pColuna) const {
        QStringList textos;
        for (int l = 0; l < Grid()->rowCount(); ++l)
            textos << Celula(l, pColuna);
        return textos;
    }
    QStringList Linhas() const {
        QStringList linhas;
        for (int l = 0; l < Grid()->rowCount(); ++l) {
            QStringList celulas;
            for (int c = 0; c < Grid()->columnCount(); ++c)
                celulas << Celula(l, c);
            linhas << celulas.join(u'|');
        }
        return linhas;
    }
    QStringList Mensagens() const {
        QStringList textos;
        for (const TPedidoMsg& p : roteiro.Pedidos())
            textos << p.Texto;
        return textos;
    }
    // F3 reaches the window's shortcut only while the window is the active one, which a
    // search box that just closed may have left otherwise.
    void F3() {
        QApplication::setActiveWindow(janela.get());
        // The key goes to the grid, and from there the window's F3 shortcut runs the search.
        Tecla(Grid(), Qt::Key_F3);
    }
    void SelecionarCupom(const QString& pCodigo) {
        // Finds the row by the coupon number in column 0. Selecting column 1 of that row is enough
        // to make it the current row.
        const int linha = int(Coluna(0).indexOf(pCodigo));
        ASSERT_GE(linha, 0) << pCodigo.toStdString();
        Grid()->setCurrentCell(linha, 1);
    }

    // "&Seleção" with the user's part played by pAcao in the filter dialog.
    void Selecao(const std::function<void(TFSelCupomSorteio*)>& pAcao) {
        DirigirModal usuario([&](QWidget* modal) {
            auto* dialogo = qobject_cast<TFSelCupomSorteio*>(modal);
            ASSERT_NE(dialogo, nullptr);
            pAcao(dialogo);
        });
        // The "&Seleção" command is the button named btnExcluir, as the opening test checks.
        Botao("btnExcluir")->click();
    }

    std::optional<DmTeste> db;
    TRespondedorRoteiro roteiro;
    std::unique_ptr<TFCupomSorteio> janela;
};

TEST_F(ListaCupons, OpensWithEveryCouponInNumberOrderAndItsCommands) {
    // The fixture's own window is dropped so that the only TFCupomSorteio is the modal one Abrir
    // opens, which DirigirModal then receives.
    janela.reset();
    DirigirModal usuario([&](QWidget* modal) {
        auto* lista = qobject_cast<TFCupomSorteio*>(modal);
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Cupons"));
        QTableWidget* grid = lista->Grid();
        ASSERT_EQ(grid->columnCount(), 5);
        const QStringList cabecalhos{"Cupom", "Hóspede", "Conta", "Data", "Vencedor"};
        const int larguras[] = {100, 200, 100, 130, 100};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), cabecalhos[c]);
            EXPECT_EQ(grid->columnWidth(c), larguras[c]) << cabecalhos[c].toStdString();
        }
        QStringList linhas;
        for (int l = 0; l < grid->rowCount(); ++l) {
            QStringList celulas;
            for (int c = 0; c < 5; ++c)
                celulas << (grid->item(l, c) ? grid->item(l, c)->text() : QString());
            linhas << celulas.join(u'|');
        }
        // Coupon 3 won two draws but still appears on a single row marked "Sim". Coupon 2, which
        // has no arrival, shows an empty date.
        EXPECT_EQ(linhas, (QStringList{"1|FABIO SOUZANO|100|10/03/2024 00:00:00|",
                                       "2|GIL NUNES|300||",
                                       "3|BRUNO LIMA|1000|09/04/2024 14:30:00|Sim",
                                       "5|Daniel Souza|10|09/03/2024 23:59:59|",
                                       "7|CARLA SOUZA|100|10/04/2024 00:00:00|",
                                       "9|EVA ROCHA|200|01/02/2024 10:00:00|Sim",
                                       "12|ANA SOUZA|100|10/03/2024 08:00:00|"}))
            << "one row per coupon, also for one that won two draws";
        // Seen from the right: print, search, filter; the prize list's "Incluir" reprints a
        // range and "Editar" is hidden.
        const auto botao = [lista](const char* nome) { return Filho<QPushButton>(lista, nome); };
        EXPECT_EQ(botao("btnVisualizar")->text(), QStringLiteral("&Imprimir")) << "its own letter: \"&Pesquisar\" has the P";
        EXPECT_EQ(botao("btnPesquisar")->text(), QStringLiteral("&Pesquisar"));
        EXPECT_EQ(botao("btnExcluir")->text(), QStringLiteral("&Seleção"));
        EXPECT_EQ(botao("btnIncluir")->text(), QStringLiteral("Reimprimir &faixa"));
        for (const char* nome : {"btnVisualizar", "btnPesquisar", "btnExcluir", "btnIncluir"})
            EXPECT_TRUE(botao(nome)->isVisible() && botao(nome)->isEnabled()) << nome;
        EXPECT_FALSE(botao("btnEditar")->isVisible());
        EXPECT_GT(botao("btnVisualizar")->x(), botao("btnPesquisar")->x());
        EXPECT_GT(botao("btnPesquisar")->x(), botao("btnExcluir")->x());
        // Rejecting the window ends Abrir, and no message may have been requested meanwhile.
        lista->reject();
    });
    TFCupomSorteio::Abrir();
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
}

TEST_F(ListaCupons, ManyCouponsAreAllListed) {
    // Coupons 100 to 3099, written by the server in one statement.
    db->Executar("INSERT INTO cupomsorteio (cps_codigo, cps_nome, cta_codigo) "
                 "WITH RECURSIVE n (i) AS (SELECT 0 FROM rdb$database UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
                 "SELECT 100 + a.i * 50 + b.i, 'HOSPEDE ' || (100 + a.i * 50 + b.i), 1 "
                 "FROM n a CROSS JOIN n b WHERE b.i < 50");
    janela->CarregarCupons();
    ASSERT_EQ(Grid()->rowCount(), 3007);
    EXPECT_EQ(Celula(3006, 0), QStringLiteral("3099"));
    EXPECT_EQ(Celula(3006, 1), QStringLiteral("HOSPEDE 3099"));
}

// With no coupons the grid keeps one empty row. Printing is disabled, but filtering and reprinting
// a range stay enabled.
TEST_F(ListaCupons, AnEmptyListKeepsOneEmptyRowThatCannotBePrintedButCanBeFiltered) {
    db->Executar("DELETE FROM sorteio");
    db->Executar("DELETE FROM cupomsorteio");
    janela->CarregarCupons();
    EXPECT_EQ(Linhas(), QStringList{"||||"});
    EXPECT_FALSE(Botao("btnVisualizar")->isEnabled());
    EXPECT_TRUE(Botao("btnExcluir")->isEnabled());
    EXPECT_TRUE(Botao("btnIncluir")->isEnabled()) << "a range is asked for by its numbers, not taken from the list";
}

// --- the filter ------------------------------------------------------------------------

struct CasoFiltro {
    const char* nome;
    const char* digitarNome;
    const char* digitarConta;
    bool sorteados;
    // Left unset, the test keeps the date the dialog puts in that field.
    std::optional<QDate> inicio; // none: as the dialog offers it
    std::optional<QDate> fim;
    QStringList cupons;
};

void PrintTo(const CasoFiltro& c, std::ostream* os) { *os << c.nome; }

class Filtro : public ListaCupons, public ::testing::WithParamInterface<CasoFiltro> {};

// Every case fills the dialog and presses Ok. No message may be requested, and column 0 must hold
// exactly the expected coupons in number order.
TEST_P(Filtro, OkKeepsTheCouponsThatMatchEveryCondition) {
    const CasoFiltro& caso = GetParam();
    janela->CarregarCupons();
    Selecao([&](TFSelCupomSorteio* dialogo) {
        Digitar(Filho<QLineEdit>(dialogo, "edtNome"), QString::fromUtf8(caso.digitarNome));
        Digitar(Filho<QLineEdit>(dialogo, "edtConta"), QString::fromUtf8(caso.digitarConta));
        Filho<QCheckBox>(dialogo, "chkSoSorteados")->setChecked(caso.sorteados);
        if (caso.inicio)
            Filho<TEditData>(dialogo, "edDtIni")->SetData(*caso.inicio);
        if (caso.fim)
            Filho<TEditData>(dialogo, "edDtFim")->SetData(*caso.fim);
        Filho<QPushButton>(dialogo, "btnOk")->click();
    });
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(" / ").toStdString();
    EXPECT_EQ(Coluna(0), caso.cupons);
    // When only winners are asked for, each listed row must read "Sim" in the winner column.
    if (caso.sorteados) {
        EXPECT_EQ(Coluna(4), QStringList(caso.cupons.size(), QStringLiteral("Sim")));
    }
}

// A period covering all of 2024 takes in every coupon that has an arrival, so only coupon 2 drops
// out for the date.
const QDate kJaneiro(2024, 1, 1);
const QDate kDezembro(2024, 12, 31);

// Offered period, 10 March to 9 April: coupons 12, 1 and 3 stay in, while 5 (9 March 23:59:59), 7
// (10 April) and 9 (February) fall out. "souza" becomes SOUZA, which matches 1, 7 and 12 but not
// "Daniel Souza". "1a0x0" must end up filtering account 100. TudoJunto loses 7 to the offered
// period. NadaEncontrado leaves the single empty row.
INSTANTIATE_TEST_SUITE_P(
    TFSelCupomSorteio, Filtro,
    ::testing::Values(
        // From today 00:00 to the end of the day a month ahead; arrivals the day before
        // and the day after, and one without an arrival, stay out.
        CasoFiltro{"PeriodoOferecido", "", "", false, {}, {}, {"1", "3", "12"}},
        CasoFiltro{"MesmoDia", "", "", false, kHoje, kHoje, {"1", "12"}},
        // Typed letters become capitals; the stored name's case must match.
        CasoFiltro{"ParteDoNome", "souza", "", false, kJaneiro, kDezembro, {"1", "7", "12"}},
        CasoFiltro{"ContaExata", "", "1a0x0", false, kJaneiro, kDezembro, {"1", "7", "12"}},
        CasoFiltro{"SomenteSorteados", "", "", true, kJaneiro, kDezembro, {"3", "9"}},
        CasoFiltro{"TudoJunto", "SOUZA", "100", false, {}, {}, {"1", "12"}},
        CasoFiltro{"NadaEncontrado", "NINGUEM", "", false, {}, {}, {""}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The dialog is opened twice. Conditions chosen the first time must not show up again the second
// time. The end date is kHoje plus 30 days, shown as "09/04/24".
TEST_F(ListaCupons, TheDialogAlwaysOffersAMonthFromTodayWithNoOtherCondition) {
    janela->CarregarCupons();
    for (int vez = 0; vez < 2; ++vez) {
        Selecao([&](TFSelCupomSorteio* dialogo) {
            EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Seleção"));
            EXPECT_EQ(Filho<TEditData>(dialogo, "edDtIni")->Data(), kHoje);
            EXPECT_EQ(Filho<TEditData>(dialogo, "edDtFim")->Data(), kHoje.addDays(30));
            EXPECT_EQ(Filho<TEditData>(dialogo, "edDtFim")->text(), QStringLiteral("09/04/24"));
            EXPECT_FALSE(Filho<QCheckBox>(dialogo, "chkSoSorteados")->isChecked());
            EXPECT_TRUE(Filho<QLineEdit>(dialogo, "edtNome")->text().isEmpty());
            EXPECT_TRUE(Filho<QLineEdit>(dialogo, "edtConta")->text().isEmpty());
            // The first time a filter is chosen; the second must not remember it.
            Digitar(Filho<QLineEdit>(dialogo, "edtNome"), "ANA");
            Filho<QCheckBox>(dialogo, "chkSoSorteados")->setChecked(true);
            Filho<TEditData>(dialogo, "edDtIni")->SetData(kJaneiro);
            Filho<QPushButton>(dialogo, "btnOk")->click();
        });
    }
}

TEST_F(ListaCupons, CancelLeavesTheListAsItWas) {
    janela->CarregarCupons();
    const QStringList antes = Linhas();
    // A coupon written after the grid was filled shows whether the grid is reloaded: a reload
    // would give eight rows.
    GravarCupom(*db, 20, "NOVO HOSPEDE", 100, "2024-03-10 09:00:00");
    Selecao([&](TFSelCupomSorteio* dialogo) {
        Digitar(Filho<QLineEdit>(dialogo, "edtNome"), "ANA");
        Filho<QPushButton>(dialogo, "btnCancelar")->click();
    });
    EXPECT_EQ(Linhas(), antes);
    // And the filter was not taken either: a refill still lists every coupon.
    janela->CarregarCupons();
    // A refill with no filter lists all seven seeded coupons plus coupon 20.
    EXPECT_EQ(Grid()->rowCount(), 8);
}

struct CasoPeriodoRecusado {
    const char* nome;
    QDate inicio;
    QDate fim;
    QString mensagem;
    // Dates the two fields must hold after the refusal, so a field may be reset instead of keeping
    // what was set.
    QDate inicioDepois; // what the fields show after the refusal
    QDate fimDepois;
    const char* foco;
};

void PrintTo(const CasoPeriodoRecusado& c, std::ostream* os) { *os << c.nome; }

class PeriodoRecusado : public ListaCupons, public ::testing::WithParamInterface<CasoPeriodoRecusado> {};

TEST_P(PeriodoRecusado, IsReportedAndTheDialogStaysOpenUntilCorrected) {
    const CasoPeriodoRecusado& caso = GetParam();
    janela->CarregarCupons();
    Selecao([&](TFSelCupomSorteio* dialogo) {
        // The dialog is made the active window so that its focus widget follows where the refusal
        // puts the focus.
        QApplication::setActiveWindow(dialogo);
        auto* inicio = Filho<TEditData>(dialogo, "edDtIni");
        auto* fim = Filho<TEditData>(dialogo, "edDtFim");
        inicio->SetData(caso.inicio);
        fim->SetData(caso.fim);
        Filho<QPushButton>(dialogo, "btnOk")->click();
        EXPECT_EQ(Mensagens(), QStringList{caso.mensagem});
        ASSERT_TRUE(dialogo->isVisible());
        EXPECT_EQ(inicio->Data(), caso.inicioDepois);
        EXPECT_EQ(fim->Data(), caso.fimDepois);
        EXPECT_EQ(dialogo->focusWidget(), Filho<QWidget>(dialogo, caso.foco));
        // Corrected, the same button applies the period.
        inicio->SetData(QDate(2024, 3, 5));
        Filho<QPushButton>(dialogo, "btnOk")->click();
    });
    // Both cases end with the period 5 March to 10 March or 5 March to 20 March. Either keeps 1, 5
    // and 12, while coupon 3's 9 April arrival stays out.
    EXPECT_EQ(Coluna(0), (QStringList{"1", "5", "12"}));
}

// An end date before the start is refused, and the end field goes back to today with the focus on
// it. A start date after today keeps both dates and puts the focus on the start field.
INSTANTIATE_TEST_SUITE_P(
    TFSelCupomSorteio, PeriodoRecusado,
    ::testing::Values(
        CasoPeriodoRecusado{"FimAntesDoInicio", QDate(2024, 3, 5), QDate(2024, 3, 1), kFimAntesDoInicio,
                            QDate(2024, 3, 5), kHoje, "edDtFim"},
        CasoPeriodoRecusado{"InicioDepoisDeHoje", QDate(2024, 3, 11), QDate(2024, 3, 20), kInicioDepoisDeHoje,
                            QDate(2024, 3, 11), QDate(2024, 3, 20), "edDtIni"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ListaCupons, ADateTheFieldRefusesStopsOk) {
    janela->CarregarCupons();
    Selecao([&](TFSelCupomSorteio* dialogo) {
        QApplication::setActiveWindow(dialogo);
        auto* fim = Filho<TEditData>(dialogo, "edDtFim");
        fim->setFocus();
        // The text is put straight into the field, which still has the focus, so only Ok's own
        // check can catch 31 April.
        fim->setText("31/04/24");
        Filho<QPushButton>(dialogo, "btnOk")->click();
        ASSERT_EQ(roteiro.Pedidos().size(), 1);
        EXPECT_EQ(roteiro.Pedidos()[0].Titulo, QStringLiteral("Erro"));
        EXPECT_EQ(roteiro.Pedidos()[0].Texto, QStringLiteral("Dia inválido."));
        ASSERT_TRUE(dialogo->isVisible());
        EXPECT_EQ(dialogo->focusWidget(), fim);
        Filho<QPushButton>(dialogo, "btnCancelar")->click();
    });
    // Cancel after the refusal leaves the seven rows CarregarCupons loaded.
    EXPECT_EQ(Grid()->rowCount(), 7);
}

// A date typed into a field that never lost the focus (its window was not the active
// one) is still checked before it is used.
TEST_F(ListaCupons, ADateTypedWithoutLeavingTheFieldIsCheckedToo) {
    janela->CarregarCupons();
    Selecao([&](TFSelCupomSorteio* dialogo) {
        auto* fim = Filho<TEditData>(dialogo, "edDtFim");
        fim->setText("30/02/24");
        Filho<QPushButton>(dialogo, "btnOk")->click();
        EXPECT_EQ(Mensagens(), QStringList{"Dia inválido."});
        ASSERT_TRUE(dialogo->isVisible());
        roteiro.Limpar();
        fim->setText("11/03/24");
        Filho<QPushButton>(dialogo, "btnOk")->click();
        EXPECT_TRUE(Mensagens().isEmpty());
    });
    // After the correction the period runs from today, 10 March, to 11 March, which keeps coupons
    // 1 and 12.
    EXPECT_EQ(Coluna(0), (QStringList{"1", "12"}));
}

// --- search and reprint ----------------------------------------------------------------

TEST_F(ListaCupons, F3OpensTheSearchBoxThenGoesToEachNextMatch) {
    janela->CarregarCupons();
    // The window must be shown for the F3 shortcut and the search box to work.
    janela->show();
    {
        DirigirModal usuario([&](QWidget* caixa) {
            Digitar(Filho<QLineEdit>(caixa, "edtBuscar"), "souza");
            Filho<QPushButton>(caixa, "btnOk")->click();
        });
        F3();
    }
    // "souza" first stops on coupon 1, FABIO SOUZANO. The next matches include "Daniel Souza", so
    // the search, unlike the filter, does not depend on letter case.
    EXPECT_EQ(Celula(Grid()->currentRow(), 0), QStringLiteral("1"));
    QStringList seguintes;
    for (int i = 0; i < 3; ++i) {
        F3();
        seguintes << Celula(Grid()->currentRow(), 0);
    }
    EXPECT_EQ(seguintes, (QStringList{"5", "7", "12"}));
    {
        // Nothing more: the box opens again; cancelled, the list stays on the last match.
        DirigirModal usuario([&](QWidget* caixa) { Filho<QPushButton>(caixa, "btnCancelar")->click(); });
        F3();
    }
    EXPECT_EQ(Celula(Grid()->currentRow(), 0), QStringLiteral("12"));
    {
        DirigirModal usuario([&](QWidget* caixa) { Filho<QPushButton>(caixa, "btnCancelar")->click(); });
        F3(); // the cancelled box left no search to go on with
    }
}

TEST_F(ListaCupons, ReprintingACouponDeletedSinceTheListWasFilledIsRefused) {
    janela->CarregarCupons();
    // Coupon 9's winning draw is removed before the coupon itself. The grid still lists 9, because
    // it was filled earlier.
    db->Executar("DELETE FROM sorteio WHERE cps_codgan = 9");
    db->Executar("DELETE FROM cupomsorteio WHERE cps_codigo = 9");
    SelecionarCupom("9");
    Botao("btnVisualizar")->click();
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    EXPECT_EQ(roteiro.Pedidos()[0].Texto, QStringLiteral("Número do cupom informado não existe."));
    EXPECT_EQ(roteiro.Pedidos()[0].Icone, TMsgs::IconeErro);
}

// The printout cannot be prepared (its debug copy has no folder to go to): the error ends
// the command and is shown, and the window goes on.
TEST_F(ListaCupons, AnErrorWhilePrintingIsShownAndTheListStays) {
    // Turns on the debug setting in the database's ini, which makes printing fail and produce an
    // error message.
    TIni::Write(db->Ini(), "BD", "DEBUG", true);
    janela->CarregarCupons();
    SelecionarCupom("3");
    Botao("btnVisualizar")->click();
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    EXPECT_EQ(roteiro.Pedidos()[0].Icone, TMsgs::IconeErro);
    EXPECT_FALSE(roteiro.Pedidos()[0].Texto.isEmpty());
    EXPECT_EQ(Grid()->rowCount(), 7);
}

TEST_F(ListaCupons, PrintingFollowsTheSelectedRow) {
    janela->CarregarCupons();
    EXPECT_TRUE(Botao("btnVisualizar")->isEnabled());
    Selecao([&](TFSelCupomSorteio* dialogo) {
        Digitar(Filho<QLineEdit>(dialogo, "edtNome"), "NINGUEM");
        Filho<QPushButton>(dialogo, "btnOk")->click();
    });
    // The filter that finds nothing leaves the empty row, which disables printing. The click that
    // follows must then request nothing.
    EXPECT_FALSE(Botao("btnVisualizar")->isEnabled());
    Botao("btnVisualizar")->click();
    EXPECT_TRUE(roteiro.Pedidos().isEmpty()) << "a disabled command does not run";
}

} // namespace
