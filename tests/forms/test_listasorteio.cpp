/*
 * Tests the draw list window on draws built through SorteiosTeste. SetUp inserts two coupons and
 * eight draws of several types and states, then loads the list, which opens on its default week.
 * Tests select rows by draw code and press the window's buttons. They read the grid cell by cell,
 * the enabled buttons, and the filter fields tipo, status, dataInicio and dataFim. DirigirModal
 * plays the dialogs the buttons open, and the msgs responder answers confirmations and records
 * them.
 */
#include "SorteiosTeste.h"

#include "forms/TEditData.h"
#include "forms/TFListaSorteio.h"
#include "output/TMsgs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace {

// Winner text of a run draw that has no coupon, as draw 4 shows.
const QString kSemGanhador = QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS");

// Draws around 15/03/2024, each in another state; 1 and 7 lie outside the default week.
class ListaSorteio : public SorteiosTeste {
protected:
    void SetUp() override {
        // The name is stored padded, and the grid shows it trimmed.
        InserirCupom(100, QStringLiteral("  MARIA SILVA  "));
        InserirCupom(101, QStringLiteral("JOÃO SOUZA"));
        // Codes do not follow dates: draw 8 comes before draw 5. The list orders by date, so 8 is
        // listed first.
        Inserir({.codigo = 1, .data = Dia(7)});
        Inserir({.codigo = 2, .data = Dia(8), .automatico = true});
        Inserir({.codigo = 3, .data = Dia(10), .tipo = TSorteio::tpMensal, .status = TSorteio::stRealizado,
                 .cupom = 100});
        Inserir({.codigo = 4, .data = Dia(12), .status = TSorteio::stRealizado});
        Inserir({.codigo = 8, .data = Dia(13), .tipo = TSorteio::tpAnual});
        Inserir({.codigo = 5, .data = Dia(14), .tipo = TSorteio::tpAnual, .status = TSorteio::stCancelado});
        Inserir({.codigo = 6, .data = Dia(15), .status = TSorteio::stRealizado, .cupom = 101, .retirado = true});
        Inserir({.codigo = 7, .data = Dia(16)});
        lista.Carregar();
    }

    QTableWidget* Grid() { return lista.Grid(); }
    // Missing items read as empty strings, so a row compares with a fixed list of eight texts.
    QStringList Linha(int pLinha) {
        QStringList celulas;
        for (int c = 0; c < Grid()->columnCount(); ++c)
            celulas << (Grid()->item(pLinha, c) ? Grid()->item(pLinha, c)->text() : QString());
        return celulas;
    }
    QStringList Codigos() {
        QStringList codigos;
        for (int l = 0; l < Grid()->rowCount(); ++l)
            codigos << Linha(l).value(0);
        return codigos;
    }
    QPushButton* Botao(const char* pNome) { return lista.findChild<QPushButton*>(QString::fromLatin1(pNome)); }
    // The row buttons enabled now, in a fixed order.
    QStringList Ativos() {
        QStringList ativos;
        for (const char* nome : {"btnIncluir", "btnVisualizar", "btnEditar", "btnExcluir", "btnRealizar",
                                 "btnCancelar", "btnPremioRetirado"})
            if (Botao(nome)->isEnabled())
                ativos << QString::fromLatin1(nome).mid(3);
        return ativos;
    }
    // ASSERT_GE inside a helper ends only this helper, so a missing code fails the test but the
    // caller goes on.
    void Selecionar(const QString& pCodigo) {
        const int linha = Codigos().indexOf(pCodigo);
        ASSERT_GE(linha, 0) << pCodigo.toStdString();
        Grid()->setCurrentCell(linha, 0);
    }

    TFListaSorteio lista;
};

TEST_F(ListaSorteio, OpensOnTheLastWeekWithEveryColumn) {
    EXPECT_EQ(lista.windowTitle(), QStringLiteral("Sorteios - De 08/03/24 à 15/03/24"));
    const QStringList cabecalhos{"Cód.", "Data", "Tipo", "Automático", "Status", "Ganhador", "Cupom", "Prêmio"};
    ASSERT_EQ(Grid()->columnCount(), cabecalhos.size());
    for (int c = 0; c < cabecalhos.size(); ++c)
        EXPECT_EQ(Grid()->horizontalHeaderItem(c)->text(), cabecalhos[c]);
    EXPECT_EQ(Grid()->horizontalHeader()->sectionResizeMode(5), QHeaderView::Stretch);
    // Draws 1 and 7 fall outside the default week and are absent. Draw 3 shows its coupon's
    // trimmed name. Draw 4, run without a coupon, shows kSemGanhador. Only draw 6 shows
    // "Retirado".
    const QList<QStringList> esperado{
        {"2", "08/03/24", "Diário", "SIM", "À Realizar", "", "", ""},
        {"3", "10/03/24", "Mensal", "NÃO", "Realizado", "MARIA SILVA", "100", ""},
        {"4", "12/03/24", "Diário", "NÃO", "Realizado", kSemGanhador, "", ""},
        {"8", "13/03/24", "Anual", "NÃO", "À Realizar", "", "", ""},
        {"5", "14/03/24", "Anual", "NÃO", "Cancelado", "", "", ""},
        {"6", "15/03/24", "Diário", "NÃO", "Realizado", "JOÃO SOUZA", "101", "Retirado"},
    };
    ASSERT_EQ(Grid()->rowCount(), esperado.size());
    for (int l = 0; l < esperado.size(); ++l)
        EXPECT_EQ(Linha(l), esperado[l]) << "row " << l;
}

// What each state of the selected draw allows.
TEST_F(ListaSorteio, ButtonsFollowTheSelectedDraw) {
    // A draw still to run allows every command except PremioRetirado. A run draw with a winner
    // whose prize is not yet collected allows only PremioRetirado beyond Incluir and Visualizar. A
    // run draw without a winner, a cancelled draw and a collected prize allow only Incluir and
    // Visualizar.
    const struct {
        const char* codigo;
        QStringList ativos;
    } casos[] = {
        {"2", {"Incluir", "Visualizar", "Editar", "Excluir", "Realizar", "Cancelar"}},
        {"3", {"Incluir", "Visualizar", "PremioRetirado"}},
        {"4", {"Incluir", "Visualizar"}},
        {"5", {"Incluir", "Visualizar"}},
        {"6", {"Incluir", "Visualizar"}},
    };
    for (const auto& caso : casos) {
        Selecionar(QString::fromLatin1(caso.codigo));
        EXPECT_EQ(Ativos(), caso.ativos) << "draw " << caso.codigo;
    }
}

// The filter dialog starts from the current filter; OK applies what it shows.
struct CasoFiltro {
    const char* nome;
    QDate inicio;
    QDate fim;
    int tipo;   // combo index minus one
    int status; // combo index minus one
    // Expected codes in list order. {""} stands for the single empty row left when nothing
    // matches.
    QStringList codigos;
};

class Filtro : public ListaSorteio, public ::testing::WithParamInterface<CasoFiltro> {};

TEST_P(Filtro, SelectionNarrowsTheList) {
    const CasoFiltro caso = GetParam();
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Seleção"));
        auto* inicio = j->findChild<TEditData*>(QStringLiteral("eddInicio"));
        auto* fim = j->findChild<TEditData*>(QStringLiteral("eddFim"));
        auto* tipo = j->findChild<QComboBox*>(QStringLiteral("cmbTipo"));
        auto* status = j->findChild<QComboBox*>(QStringLiteral("cmbStatus"));
        EXPECT_EQ(inicio->Data(), QDate(2024, 3, 8));
        EXPECT_EQ(fim->Data(), QDate(2024, 3, 15));
        EXPECT_EQ(tipo->currentText(), QStringLiteral("TODOS"));
        EXPECT_EQ(status->currentText(), QStringLiteral("TODOS"));
        inicio->SetData(caso.inicio);
        fim->SetData(caso.fim);
        tipo->setCurrentIndex(caso.tipo + 1);
        status->setCurrentIndex(caso.status + 1);
        j->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Botao("btnSelecao")->click();
    EXPECT_EQ(Codigos(), caso.codigos);
    EXPECT_EQ(lista.tipo, caso.tipo);
    EXPECT_EQ(lista.status, caso.status);
    // The start is taken at 00:00 and the end at 23:59:59, so a one-day range still lists that
    // day's draw, as LastDayCountsWhole shows.
    EXPECT_EQ(lista.dataInicio, QDateTime(caso.inicio, QTime(0, 0)));
    EXPECT_EQ(lista.dataFim, QDateTime(caso.fim, QTime(23, 59, 59)));
    // No match leaves the empty row, and only Incluir stays enabled.
    if (caso.codigos == QStringList{""}) {
        EXPECT_EQ(Ativos(), QStringList{"Incluir"}) << "no draw, no row command";
    }
}

const QDate k1{2024, 3, 1};
const QDate k7{2024, 3, 7};
const QDate k16{2024, 3, 16};
const QDate k31{2024, 3, 31};

// Draws inserted without a tipo appear under Daily (tipo 0): 1, 2, 4, 6 and 7. A reversed range
// lists nothing; it is not swapped.
INSTANTIATE_TEST_SUITE_P(
    TFListaSorteio, Filtro,
    ::testing::Values(CasoFiltro{"WholeMonth", k1, k31, -1, -1, {"1", "2", "3", "4", "8", "5", "6", "7"}},
                      CasoFiltro{"LastDayCountsWhole", k7, k7, -1, -1, {"1"}},
                      CasoFiltro{"Daily", k1, k31, 0, -1, {"1", "2", "4", "6", "7"}},
                      CasoFiltro{"Yearly", k1, k31, 2, -1, {"8", "5"}},
                      CasoFiltro{"ToRun", k1, k31, -1, 0, {"1", "2", "8", "7"}},
                      CasoFiltro{"Run", k1, k31, -1, 1, {"3", "4", "6"}},
                      CasoFiltro{"DailyCancelled", k1, k31, 0, 2, {""}},
                      CasoFiltro{"ReversedRange", k16, k1, -1, -1, {""}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ListaSorteio, AllTypesAndStatusesAddNoCondition) {
    // With tipo and status at -1, the script gets no equality condition on either column.
    const QString sql = lista.ScriptSorteios().join(u'\n');
    EXPECT_FALSE(sql.contains(QStringLiteral("sor_tipo =")));
    EXPECT_FALSE(sql.contains(QStringLiteral("sor_status =")));
}

// The type combo is changed, but cancel discards it: tipo stays -1 and the six default rows
// remain.
TEST_F(ListaSorteio, CancellingTheSelectionKeepsTheFilter) {
    DirigirModal usuario([&](QWidget* j) {
        j->findChild<QComboBox*>(QStringLiteral("cmbTipo"))->setCurrentIndex(2);
        j->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    });
    Botao("btnSelecao")->click();
    EXPECT_EQ(lista.tipo, -1);
    EXPECT_EQ(Codigos().size(), 6);
}

// Cancelling asks first; the row then shows the cancelled draw and allows only viewing.
TEST_F(ListaSorteio, CancelConfirmedMarksTheDrawCancelled) {
    // Draw 2 is row 0. The first confirmation is refused, so its status stays unchanged. The
    // second is accepted.
    Selecionar(QStringLiteral("2"));
    msgs.Responder(TMsgs::Nao);
    Botao("btnCancelar")->click();
    EXPECT_EQ(Linha(0).value(4), QStringLiteral("À Realizar"));
    msgs.Responder(TMsgs::Sim);
    Botao("btnCancelar")->click();
    ASSERT_EQ(msgs.Pedidos().size(), 2);
    EXPECT_EQ(msgs.Pedidos()[1].Texto, QStringLiteral("Deseja cancelar o sorteio selecionado?"));
    EXPECT_EQ(Grid()->currentRow(), 0);
    EXPECT_EQ(Linha(0).value(4), QStringLiteral("Cancelado"));
    EXPECT_EQ(Ativos(), (QStringList{"Incluir", "Visualizar"}));
    EXPECT_EQ(Ler(2)->Status(), TSorteio::stCancelado);
}

TEST_F(ListaSorteio, PrizeHandedOverShowsCollected) {
    Selecionar(QStringLiteral("3"));
    msgs.Responder(TMsgs::Sim);
    Botao("btnPremioRetirado")->click();
    ASSERT_EQ(msgs.Pedidos().size(), 1);
    EXPECT_EQ(msgs.Pedidos()[0].Texto, QStringLiteral("Confirma a retirada do prêmio desse sorteio?"));
    EXPECT_EQ(Linha(1).value(0), QStringLiteral("3")) << "the same row stays selected";
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Linha(1).value(7), QStringLiteral("Retirado"));
    EXPECT_FALSE(Botao("btnPremioRetirado")->isEnabled());
    EXPECT_TRUE(Ler(3)->Premio_Retirado());
}

// When the list gets shorter the last row is selected.
TEST_F(ListaSorteio, RowKeptOrLastAfterTheListShrinks) {
    // Only draws to run inside the default week remain: 2 and 8.
    lista.status = TSorteio::stARealizar;
    lista.Carregar();
    ASSERT_EQ(Codigos(), (QStringList{"2", "8"}));
    Selecionar(QStringLiteral("8"));
    msgs.Responder(TMsgs::Sim);
    // Once cancelled, draw 8 leaves this filter. Its row 1 no longer exists, so row 0 becomes
    // current.
    Botao("btnCancelar")->click();
    EXPECT_EQ(Codigos(), QStringList{"2"});
    EXPECT_EQ(Grid()->currentRow(), 0);
}

TEST_F(ListaSorteio, EditThroughTheDialogRefreshesTheRow) {
    Selecionar(QStringLiteral("2"));
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Editar Sorteio"));
        EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("lblNumCodigo"))->text(), QStringLiteral("2"));
        // In the edit dialog the combo index is the type value itself, unlike the filter's offset
        // by one.
        j->findChild<QComboBox*>(QStringLiteral("cmbTipo"))->setCurrentIndex(TSorteio::tpMensal);
        j->findChild<QPushButton*>(QStringLiteral("bntOK"))->click();
    });
    Botao("btnEditar")->click();
    EXPECT_EQ(Linha(0).value(2), QStringLiteral("Mensal"));
}

TEST_F(ListaSorteio, ViewChangesNothingAndDeleteRemovesTheRow) {
    Selecionar(QStringLiteral("2"));
    {
        DirigirModal usuario([&](QWidget* j) {
            EXPECT_EQ(j->windowTitle(), QStringLiteral("Visualizar Sorteio"));
            j->findChild<QPushButton*>(QStringLiteral("bntOK"))->click();
        });
        Botao("btnVisualizar")->click();
    }
    // Viewing changes no row.
    EXPECT_EQ(Codigos().size(), 6);
    {
        DirigirModal usuario([&](QWidget* j) {
            EXPECT_EQ(j->windowTitle(), QStringLiteral("Excluir Sorteio"));
            j->findChild<QPushButton*>(QStringLiteral("bntOK"))->click();
        });
        Botao("btnExcluir")->click();
    }
    EXPECT_EQ(Codigos(), (QStringList{"3", "4", "8", "5", "6"}));
    // Ler finds no draw 2 in the database after the delete.
    EXPECT_FALSE(Ler(2));
}

TEST_F(ListaSorteio, IncludeAddsTheNewDrawToTheList) {
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Incluir Sorteio"));
        // Only the prize is typed; every other field keeps its default.
        Digitar(j->findChild<QLineEdit*>(QStringLiteral("edtPremio")), QStringLiteral("TV LED 42"));
        j->findChild<QPushButton*>(QStringLiteral("bntOK"))->click();
    });
    const QStringList antes = Codigos();
    Botao("btnIncluir")->click();
    ASSERT_EQ(Grid()->rowCount(), 7);
    // The new row is found as the code not listed before, because its position depends on the
    // sort.
    int nova = -1;
    for (int l = 0; l < Grid()->rowCount(); ++l)
        if (!antes.contains(Linha(l).value(0)))
            nova = l;
    ASSERT_GE(nova, 0);
    // Columns 1 to 5: date, type, automatic, status and winner. The date is the last day of the
    // default week.
    EXPECT_EQ(Linha(nova).mid(1, 5), (QStringList{"15/03/24", "Diário", "NÃO", "À Realizar", ""}));
}

} // namespace

namespace {

// A period without one of its ends would silently list nothing: the field names the
// problem and the dialog stays open with the filter unchanged.
TEST_F(ListaSorteio, SelectionWithoutDateIsRefused) {
    DirigirModal usuario([&](QWidget* j) {
        // Clearing the end date makes OK show an error titled "Erro". The dialog stays the active
        // modal, so the steps reject it themselves.
        j->findChild<TEditData*>(QStringLiteral("eddFim"))->SetData(QDate());
        j->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        ASSERT_EQ(msgs.Pedidos().size(), 1);
        EXPECT_EQ(msgs.Pedidos()[0].Titulo, QStringLiteral("Erro"));
        EXPECT_EQ(QApplication::activeModalWidget(), j);
        static_cast<QDialog*>(j)->reject();
    });
    Botao("btnSelecao")->click();
    // The refused selection leaves the filter's end and the six rows as they were.
    EXPECT_EQ(lista.dataFim, QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)));
    EXPECT_EQ(Codigos().size(), 6);
}

} // namespace
