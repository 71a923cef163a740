/*
 * Drives the prize lookup window TFLocalizar by keyboard and mouse. The tests check what it fills
 * in, how it searches and which code it gives back. The Localizar fixture adds five prizes to
 * DmTeste and configures the window with kScript, widths 60 and 300 and a last argument of 1. Each
 * test hands DirigirModal the steps to take inside the open window, then calls Abrir, whose
 * boolean says whether a row was chosen. GetCodigoSelecionado(n) then reads column n of the chosen
 * row as a number. ComandoNovoPremio is the command passed to Abrir to exercise the register
 * button.
 */
#include "../output/DirigirModal.h"

#include "DmTeste.h"
#include "commands/TComando.h"
#include "forms/TFLocalizar.h"
#include "util/EConversao.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Ordered by code, so the rows come out as 1, 2, 3, 4, 10, and row index 3 is the prize with no
// description.
const QString kScript = QStringLiteral(
    "SELECT pre_codigo \"Código\", pre_descricao \"Descrição\" FROM premio ORDER BY pre_codigo");

// Headers are the query's column names as written in its aliases.
::testing::AssertionResult MesmoNome(const QString& pCabecalho, const QString& pNome) {
    if (pCabecalho == pNome)
        return ::testing::AssertionSuccess();
    // The failure carries both texts, so a mismatch shows the header next to the expected name.
    return ::testing::AssertionFailure() << "header " << pCabecalho.toStdString() << ", column "
                                         << pNome.toStdString();
}

// Registers a prize as the prize command would, and says whether the list must be read again.
class ComandoNovoPremio : public TComando {
public:
    ComandoNovoPremio(DmTeste& pDb, bool pRecarregar) : fDb(pDb), fRecarregar(pRecarregar) {}
    bool Cadastrar() override {
        // Counted so the tests can check that one press of btnCadastrar calls Cadastrar exactly
        // once.
        ++chamadas;
        // Code 20 is not in the fixture data, so a reload gives a sixth row, and searching 'cafe'
        // can only land on it.
        fDb.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (20, 'Cafeteira')");
        return fRecarregar;
    }
    int chamadas = 0;

private:
    // Held by reference: the command must not outlive the fixture's database.
    DmTeste& fDb;
    bool fRecarregar;
};

// The prize lookup over a database with five prizes, one without a description.
class Localizar : public ::testing::Test {
protected:
    void SetUp() override {
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'TV LED 42')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (2, 'Bicicleta aro 26')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (3, 'Jantar para dois')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (4, NULL)");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (10, 'Fim de semana no hotel')");
        // Configurar does not run the query: a bad script only throws from Abrir, and a test can
        // call Configurar again to replace the script.
        janela = TFLocalizar::Carregar();
        // The tests show column 1 stretching with a last argument of 1 and no column stretching
        // with -1.
        janela->Configurar(kScript, {60, 300}, 1);
    }

    QTableWidget* Grid() const { return janela->Grid(); }
    // The controls are found by object name, so renaming EdtPesquisar, chkOrdem or the buttons in
    // the form breaks these helpers.
    QLineEdit* Pesquisa() const { return janela->findChild<QLineEdit*>("EdtPesquisar"); }
    QCheckBox* Ordem() const { return janela->findChild<QCheckBox*>("chkOrdem"); }
    QPushButton* Botao(const char* pNome) const { return janela->findChild<QPushButton*>(pNome); }
    QString CodigoAtual() const {
        const QTableWidgetItem* item = Grid()->item(Grid()->currentRow(), 0);
        // Gives an empty string when there is no current row, because item(-1, 0) returns null.
        return item ? item->text() : QString();
    }

    DmTeste db;
    std::unique_ptr<TFLocalizar> janela;
};

// Without a command, column 0 is fixed at 60 and resizable, column 1 stretches, row 0 is current
// and the search field has the focus.
TEST_F(Localizar, FillsOneRowPerRecordUnderTheFieldNames) {
    DirigirModal usuario([&](QWidget* modal) {
        ASSERT_EQ(modal, janela.get());
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Localizar"));
        QTableWidget* grid = Grid();
        ASSERT_EQ(grid->columnCount(), 2);
        EXPECT_TRUE(MesmoNome(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Código")));
        EXPECT_TRUE(MesmoNome(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição")));
        EXPECT_EQ(grid->columnWidth(0), 60);
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        // The NULL description of prize 4 shows as an empty cell, which gives "4|".
        const QStringList esperado = {"1|TV LED 42", "2|Bicicleta aro 26", "3|Jantar para dois", "4|",
                                      "10|Fim de semana no hotel"};
        QStringList linhas;
        for (int l = 0; l < grid->rowCount(); ++l)
            linhas << grid->item(l, 0)->text() + "|" + grid->item(l, 1)->text();
        EXPECT_EQ(linhas, esperado);
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(modal->focusWidget(), Pesquisa());
        EXPECT_FALSE(Botao("btnCadastrar")->isEnabled()) << "no command to register with";
        Tecla(Pesquisa(), Qt::Key_Escape);
    });
    // After Esc, Abrir returns false.
    EXPECT_FALSE(janela->Abrir(nullptr)) << "Esc chooses nothing";
}

// The four ways a user can confirm a row; each one is run as its own Confirmar case.
enum class Confirmacao { EnterNaPesquisa, EnterNoGrid, BotaoOk, DuploClique };

struct CasoConfirmacao {
    const char* nome;
    Confirmacao como;
};

// Lets gtest print the case's name instead of raw bytes.
void PrintTo(const CasoConfirmacao& c, std::ostream* os) { *os << c.nome; }

// Sends the four events a real double click produces to the viewport, where the view handles mouse
// input, at the centre of the row's column 1.
void DuploClique(QTableWidget* pGrid, int pLinha) {
    QWidget* area = pGrid->viewport();
    const QPoint ponto = pGrid->visualRect(pGrid->model()->index(pLinha, 1)).center();
    for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
        // Releases report no button held, while press and double click report the left button.
        QMouseEvent evento(tipo, ponto, area->mapToGlobal(ponto), Qt::LeftButton,
                           tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(area, &evento);
    }
}

class Confirmar : public Localizar, public ::testing::WithParamInterface<CasoConfirmacao> {};

// Typing lowercase 'jantar' makes 'Jantar para dois' current, so the search ignores case and
// matches inside the cell. Every way of confirming must then return true and code 3.
TEST_P(Confirmar, TypedSearchThenConfirmGivesThatRowsCode) {
    DirigirModal usuario([&](QWidget*) {
        Digitar(Pesquisa(), QStringLiteral("jantar"));
        ASSERT_EQ(CodigoAtual(), QStringLiteral("3"));
        switch (GetParam().como) {
        case Confirmacao::EnterNaPesquisa:
            Tecla(Pesquisa(), Qt::Key_Return);
            break;
        case Confirmacao::EnterNoGrid:
            Grid()->setFocus();
            // Key_Enter is the keypad key; Return is covered by the search field case.
            Tecla(Grid(), Qt::Key_Enter);
            break;
        case Confirmacao::BotaoOk:
            Botao("btnOK")->click();
            break;
        case Confirmacao::DuploClique:
            DuploClique(Grid(), Grid()->currentRow());
            break;
        }
    });
    ASSERT_TRUE(janela->Abrir(nullptr));
    EXPECT_EQ(janela->GetCodigoSelecionado(0), 3);
}

// The name generator turns each case into a readable test name such as Confirmar/EnterNoGrid.
INSTANTIATE_TEST_SUITE_P(TFLocalizar, Confirmar,
                         ::testing::Values(CasoConfirmacao{"EnterNaPesquisa", Confirmacao::EnterNaPesquisa},
                                           CasoConfirmacao{"EnterNoGrid", Confirmacao::EnterNoGrid},
                                           CasoConfirmacao{"BotaoOk", Confirmacao::BotaoOk},
                                           CasoConfirmacao{"DuploClique", Confirmacao::DuploClique}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Localizar, AlphabeticalOrderFindsOnlyFromTheStartOfACell) {
    DirigirModal usuario([&](QWidget* modal) {
        // The focus is put on the checkbox first, so the test can see the click hand it back to
        // the search field.
        Ordem()->setFocus();
        Ordem()->click();
        EXPECT_EQ(modal->focusWidget(), Pesquisa()) << "ticking gives the focus back to the search";
        Digitar(Pesquisa(), QStringLiteral("NTAR"));
        EXPECT_EQ(CodigoAtual(), QStringLiteral("1")) << "'Jantar' does not start with it";
        Ordem()->click();
        EXPECT_EQ(CodigoAtual(), QStringLiteral("3")) << "unticked, the search runs again and finds it";
        Tecla(Pesquisa(), Qt::Key_Escape);
    });
    EXPECT_FALSE(janela->Abrir(nullptr));
}

// Up and Down in the search field move the current row, kept between 0 and the last row. From row
// 1, six Downs stop at row 4 and one Up gives row 3, whose code 4 Return then returns.
TEST_F(Localizar, ArrowsInTheSearchFieldWalkTheRowsWithinTheList) {
    DirigirModal usuario([&](QWidget*) {
        Tecla(Pesquisa(), Qt::Key_Up);
        EXPECT_EQ(Grid()->currentRow(), 0) << "never above the first data row";
        Tecla(Pesquisa(), Qt::Key_Down);
        EXPECT_EQ(Grid()->currentRow(), 1);
        for (int i = 0; i < 6; ++i)
            Tecla(Pesquisa(), Qt::Key_Down);
        EXPECT_EQ(Grid()->currentRow(), 4) << "Down on the last row stays there";
        Tecla(Pesquisa(), Qt::Key_Up);
        EXPECT_EQ(Grid()->currentRow(), 3);
        Tecla(Pesquisa(), Qt::Key_Return);
    });
    ASSERT_TRUE(janela->Abrir(nullptr));
    EXPECT_EQ(janela->GetCodigoSelecionado(0), 4);
}

// F3 finds the next match after the current row. With 'o', 'TV LED 42' has no o, so the first
// match is row 1. F3 then lands on 'dois' at code 3, then on code 10, and with no match left the
// row stays.
TEST_F(Localizar, F3FindsTheNextMatchAnywhereInTheWindow) {
    DirigirModal usuario([&](QWidget* modal) {
        QApplication::setActiveWindow(modal); // shortcuts work in the active window only
        Digitar(Pesquisa(), QStringLiteral("o"));
        EXPECT_EQ(CodigoAtual(), QStringLiteral("2")) << "Bicicleta aro 26";
        Tecla(Pesquisa(), Qt::Key_F3);
        EXPECT_EQ(CodigoAtual(), QStringLiteral("3"));
        Grid()->setFocus();
        Tecla(Grid(), Qt::Key_F3);
        EXPECT_EQ(CodigoAtual(), QStringLiteral("10"));
        Tecla(Grid(), Qt::Key_F3);
        EXPECT_EQ(CodigoAtual(), QStringLiteral("10")) << "nothing more: the last match stays";
        Tecla(Grid(), Qt::Key_Escape);
    });
    EXPECT_FALSE(janela->Abrir(nullptr));
}

// An empty result still yields one blank row under the headers. Confirming it returns true with
// code 0.
TEST_F(Localizar, EmptyResultShowsOneEmptyRowAndConfirmingItGivesCodeZero) {
    // No prize has a negative code, so the query returns no rows at all.
    janela->Configurar(QString(kScript).replace("ORDER BY", "WHERE pre_codigo < 0 ORDER BY"), {60, 300}, 1);
    DirigirModal usuario([&](QWidget*) {
        ASSERT_EQ(Grid()->rowCount(), 1);
        ASSERT_EQ(Grid()->columnCount(), 2);
        EXPECT_TRUE(MesmoNome(Grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição")));
        Tecla(Pesquisa(), Qt::Key_Return);
    });
    ASSERT_TRUE(janela->Abrir(nullptr));
    EXPECT_EQ(janela->GetCodigoSelecionado(0), 0);
}

// With no current row, both btnOK and Return are ignored and the window stays open. Only Esc
// closes it, and the code reads 0.
TEST_F(Localizar, ConfirmingWithoutACurrentRowDoesNothing) {
    DirigirModal usuario([&](QWidget* modal) {
        Grid()->setCurrentCell(-1, -1); // the header row
        Botao("btnOK")->click();
        Tecla(Pesquisa(), Qt::Key_Return);
        EXPECT_TRUE(modal->isVisible());
        Tecla(Pesquisa(), Qt::Key_Escape);
    });
    EXPECT_FALSE(janela->Abrir(nullptr));
    EXPECT_EQ(janela->GetCodigoSelecionado(0), 0);
}

// When Cadastrar returns true, the grid is refilled with six rows and keeps the column width the
// user set. 'cafe' then finds 'Cafeteira', so OK returns code 20.
TEST_F(Localizar, RegisteringReloadsTheListSoTheNewItemCanBeChosen) {
    ComandoNovoPremio comando(db, true);
    DirigirModal usuario([&](QWidget*) {
        Grid()->setColumnWidth(0, 80); // the user widened a column
        Botao("btnCadastrar")->click();
        EXPECT_EQ(Grid()->rowCount(), 6);
        EXPECT_EQ(Grid()->columnWidth(0), 80) << "a refill keeps the columns";
        Digitar(Pesquisa(), QStringLiteral("cafe"));
        Botao("btnOK")->click();
    });
    ASSERT_TRUE(janela->Abrir(&comando));
    EXPECT_EQ(comando.chamadas, 1);
    EXPECT_EQ(janela->GetCodigoSelecionado(0), 20);
}

// The prize just registered is the current row once the list is back: Enter picks it.
TEST_F(Localizar, RegisteredItemIsSelectedAfterTheReload) {
    // Row 0 is made current first, so the test shows the reload moving to the new prize rather
    // than keeping the old position.
    ComandoNovoPremio comando(db, true);
    DirigirModal usuario([&](QWidget*) {
        Grid()->setCurrentCell(0, 0);
        Botao("btnCadastrar")->click();
        // Guards the item() call below against a current row of -1.
        ASSERT_GE(Grid()->currentRow(), 0);
        EXPECT_EQ(Grid()->item(Grid()->currentRow(), 1)->text(), QStringLiteral("Cafeteira"));
        Tecla(Pesquisa(), Qt::Key_Return);
    });
    ASSERT_TRUE(janela->Abrir(&comando));
    EXPECT_EQ(janela->GetCodigoSelecionado(0), 20);
}

// When Cadastrar returns false, the new prize is in the database but not read, so five rows
// remain.
TEST_F(Localizar, RegisteringThatAsksNoReloadLeavesTheList) {
    ComandoNovoPremio comando(db, false);
    DirigirModal usuario([&](QWidget*) {
        Botao("btnCadastrar")->click();
        EXPECT_EQ(Grid()->rowCount(), 5);
        Tecla(Pesquisa(), Qt::Key_Escape);
    });
    EXPECT_FALSE(janela->Abrir(&comando));
    EXPECT_EQ(comando.chamadas, 1);
}

// With one width and a last argument of -1, column 0 gets 60, and column 1 keeps the header's
// default size or grows to fit. Neither column stretches.
TEST_F(Localizar, FewerWidthsThanColumnsLeaveTheRestAtTheDefault) {
    janela->Configurar(kScript, {60}, -1);
    DirigirModal usuario([&](QWidget*) {
        EXPECT_EQ(Grid()->columnWidth(0), 60);
        EXPECT_GE(Grid()->columnWidth(1), Grid()->horizontalHeader()->defaultSectionSize())
            << "at the default, or wider where its texts need it";
        EXPECT_EQ(Grid()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        Tecla(Pesquisa(), Qt::Key_Escape);
    });
    EXPECT_FALSE(janela->Abrir(nullptr));
}

TEST_F(Localizar, QueryErrorReachesTheCallerAndNoWindowOpens) {
    janela->Configurar("SELECT x FROM tabela_que_nao_existe", {60}, 0);
    // The query error propagates out of Abrir before the window is shown.
    EXPECT_ANY_THROW(janela->Abrir(nullptr));
    EXPECT_FALSE(janela->isVisible());
}

// Here column 0 holds the descriptions. Row 0 is prize 1, so column 1 reads as 1, while 'TV LED
// 42' in column 0 throws EConversao.
TEST_F(Localizar, CodeColumnWithoutANumberIsAConversionError) {
    janela->Configurar("SELECT pre_descricao, pre_codigo FROM premio ORDER BY pre_codigo", {300, 60}, 0);
    DirigirModal usuario([&](QWidget*) { Tecla(Pesquisa(), Qt::Key_Return); });
    ASSERT_TRUE(janela->Abrir(nullptr));
    EXPECT_EQ(janela->GetCodigoSelecionado(1), 1);
    EXPECT_THROW(janela->GetCodigoSelecionado(0), EConversao);
}

} // namespace
