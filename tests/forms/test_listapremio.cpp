/*
 * Tests the prize list window, played while it is open modally. Abrir installs a ConduzirJanela
 * that runs the given steps once TFListaPremio is shown, then calls TFListaPremio::Abrir. That
 * call returns after the steps close the window through acEsc. Inside the steps, scoped
 * ConduzirJanela drivers play the prize dialog and the search box that the list's buttons and F3
 * open. SetUp logs in user 5 through TCmdUsuario so a saved prize can be checked for that user.
 * TRespondedorRoteiro records every message the window shows.
 */
#include "../output/DirigirModal.h" // Digitar, Tecla
#include "ConduzirJanela.h"
#include "DmTeste.h"
#include "PremioTeste.h"

#include "access/TCmdUsuario.h"
#include "forms/TFBuscar.h"
#include "forms/TFCadPremio.h"
#include "forms/TFListaPremio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The list window, filled and shown modally, played by the test.
class ListaPremio : public ::testing::Test {
protected:
    void SetUp() override { TCmdUsuario::GetInstance().SetUsuario(5); }
    void TearDown() override { TCmdUsuario::GetInstance().DesativaUsuario(); }

    // The driver must exist before TFListaPremio::Abrir, because that call returns only when the
    // window closes. Each set of steps ends by triggering acEsc.
    void Abrir(std::function<void(TFListaPremio&)> pPassos) {
        ConduzirJanela<TFListaPremio> usuario(std::move(pPassos));
        TFListaPremio::Abrir();
    }
    static QPushButton* Botao(QWidget& j, const char* pNome) { return j.findChild<QPushButton*>(pNome); }
    // The shown description of every row, and the hidden code after a bar.
    static QStringList Linhas(const TFListaPremio& j) {
        QStringList linhas;
        const QTableWidget* grid = j.Grid();
        for (int l = 0; l < grid->rowCount(); ++l) {
            const auto* d = grid->item(l, 0);
            const auto* c = grid->item(l, 1);
            linhas << (d ? d->text() : "") + "|" + (c ? c->text() : "");
        }
        return linhas;
    }
    static QString Atual(const TFListaPremio& j) {
        const auto* item = j.Grid()->item(j.Grid()->currentRow(), 0);
        return item ? item->text() : QString();
    }
    // Which of the row buttons are enabled, in the order Editar, Excluir, Visualizar.
    static QList<bool> BotoesDeLinha(QWidget& j) {
        return {Botao(j, "btnEditar")->isEnabled(), Botao(j, "btnExcluir")->isEnabled(),
                Botao(j, "btnVisualizar")->isEnabled()};
    }
    // Codes 1 to 3 are inserted out of description order, so the sort is visible: BICICLETA (2),
    // JANTAR PARA DOIS (3), TV LED 42 (1).
    void TresPremios() {
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'TV LED 42')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (2, 'BICICLETA')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (3, 'JANTAR PARA DOIS')");
    }

    DmTeste db;
    TRespondedorRoteiro msgs;
};

// An empty table still leaves one row without text. The row buttons are disabled and only Incluir
// works. Linhas reads column 1 even though it is hidden.
TEST_F(ListaPremio, EmptyTableShowsOneEmptyRowWithTheRowButtonsDisabled) {
    Abrir([](TFListaPremio& j) {
        EXPECT_EQ(j.windowTitle(), "Prêmios");
        QTableWidget* grid = j.Grid();
        ASSERT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Descrição");
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Cód.");
        EXPECT_FALSE(grid->isColumnHidden(0));
        EXPECT_TRUE(grid->isColumnHidden(1));
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        EXPECT_EQ(Linhas(j), QStringList{"|"});
        EXPECT_EQ(BotoesDeLinha(j), QList<bool>({false, false, false}));
        EXPECT_TRUE(Botao(j, "btnIncluir")->isEnabled());
        j.acEsc()->trigger();
    });
}

TEST_F(ListaPremio, RowsAreOrderedByDescriptionAndCarryTheCode) {
    TresPremios();
    Abrir([](TFListaPremio& j) {
        EXPECT_EQ(Linhas(j), QStringList({"BICICLETA|2", "JANTAR PARA DOIS|3", "TV LED 42|1"}));
        EXPECT_EQ(j.Grid()->currentRow(), 0);
        EXPECT_EQ(BotoesDeLinha(j), QList<bool>({true, true, true}));
        j.acEsc()->trigger();
    });
}

// After a change the list is read again and the same row number stays selected.
TEST_F(ListaPremio, EditKeepsTheRowNumberSelected) {
    TresPremios();
    Abrir([](TFListaPremio& j) {
        // Row 1 is JANTAR PARA DOIS, code 3.
        j.Grid()->setCurrentCell(1, 0);
        {
            // The driver is scoped so it is in place when the click opens the dialog and is gone
            // before the next dialog needs its own.
            ConduzirJanela<TFCadPremio> dialogo([](TFCadPremio& d) {
                EXPECT_EQ(d.windowTitle(), "Editar Prêmio");
                QLineEdit* descricao = d.findChild<QLineEdit*>("edtDescricao");
                EXPECT_EQ(descricao->text(), "JANTAR PARA DOIS");
                descricao->setText("ADEGA");
                Botao(d, "bntOK")->click();
            });
            Botao(j, "btnEditar")->click();
        }
        // ADEGA now sorts first, so row 1, kept by number, holds BICICLETA rather than the edited
        // prize.
        EXPECT_EQ(Linhas(j), QStringList({"ADEGA|3", "BICICLETA|2", "TV LED 42|1"}));
        EXPECT_EQ(j.Grid()->currentRow(), 1);
        EXPECT_EQ(BotoesDeLinha(j), QList<bool>({true, true, true}));
        j.acEsc()->trigger();
    });
}

TEST_F(ListaPremio, IncludeViewAndDeleteGoThroughThePrizeDialog) {
    TresPremios();
    // Draw 1 uses prize 2, BICICLETA, so deleting that prize must fail. With the generator at 10,
    // the new prize gets code 11.
    db.Executar("INSERT INTO sorteio (sor_codigo, pre_codigo, sor_status) VALUES (1, 2, 0)");
    db.Executar("SET GENERATOR GEN_PREMIO TO 10");
    Abrir([&](TFListaPremio& j) {
        {
            ConduzirJanela<TFCadPremio> dialogo([](TFCadPremio& d) {
                EXPECT_EQ(d.windowTitle(), "Incluir Prêmio");
                // The description is typed in lower case and stored in upper case.
                Digitar(d.findChild<QLineEdit*>("edtDescricao"), "cafeteira");
                Botao(d, "bntOK")->click();
            });
            Botao(j, "btnIncluir")->click();
        }
        EXPECT_EQ(Linhas(j), QStringList({"BICICLETA|2", "CAFETEIRA|11", "JANTAR PARA DOIS|3", "TV LED 42|1"}));
        {
            ConduzirJanela<TFCadPremio> dialogo([](TFCadPremio& d) {
                EXPECT_EQ(d.windowTitle(), "Visualizar Prêmio");
                EXPECT_EQ(d.findChild<QLineEdit*>("edtDescricao")->text(), "BICICLETA");
                Botao(d, "bntOK")->click();
            });
            // Row 0 is still current after the insert, so the view shows BICICLETA.
            Botao(j, "btnVisualizar")->click();
        }
        {
            ConduzirJanela<TFCadPremio> dialogo([](TFCadPremio& d) {
                EXPECT_EQ(d.windowTitle(), "Excluir Prêmio");
                Botao(d, "bntOK")->click();
            });
            Botao(j, "btnExcluir")->click();
        }
        // Deleting BICICLETA fails with one message and leaves all four rows.
        EXPECT_EQ(msgs.Pedidos().size(), 1) << "the prize of a draw stays";
        EXPECT_EQ(Linhas(j).size(), 4);
        // Row 3 is TV LED 42.
        j.Grid()->setCurrentCell(3, 0);
        {
            ConduzirJanela<TFCadPremio> dialogo([](TFCadPremio& d) { Botao(d, "bntOK")->click(); });
            Botao(j, "btnExcluir")->click();
        }
        EXPECT_EQ(Linhas(j), QStringList({"BICICLETA|2", "CAFETEIRA|11", "JANTAR PARA DOIS|3"}));
        // Row 3 no longer exists after the delete, so the current row falls back to the last one,
        // row 2.
        EXPECT_EQ(j.Grid()->currentRow(), 2) << "the last row, now that the list is shorter";
        j.acEsc()->trigger();
    });
    ASSERT_EQ(msgs.Pedidos().size(), 1);
    EXPECT_EQ(msgs.Pedidos()[0].Texto, "Não foi possível excluir o prêmio. Ele é usado pelo sorteio 1.") << "the desk learns which draw keeps the prize";
    // The new prize, code 11, is saved with the user logged in by SetUp.
    EXPECT_EQ(LerPremio(11)->usuario, 5);
}

// F3 goes on with the search under way; with none, or at its end, it opens the search box.
TEST_F(ListaPremio, F3ContinuesTheSearchOrOpensTheSearchBox) {
    TresPremios();
    db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (4, 'JANTAR NO RESTAURANTE')");
    Abrir([](TFListaPremio& j) {
        // Closing the search box leaves no window active, and shortcuts need one.
        auto f3 = [&j] {
            QApplication::setActiveWindow(&j);
            Tecla(j.Grid(), Qt::Key_F3);
        };
        {
            // With no search under way F3 opens the box. The text is kept in upper case. "JANTAR
            // NO RESTAURANTE" sorts before "JANTAR PARA DOIS", so it is the first match.
            ConduzirJanela<TFBuscar> busca([](TFBuscar& b) {
                Digitar(b.findChild<QLineEdit*>("edtBuscar"), "jantar");
                Botao(b, "btnOk")->click();
            });
            f3();
        }
        EXPECT_EQ(j.Pesquisa(), "JANTAR");
        EXPECT_EQ(Atual(j), "JANTAR NO RESTAURANTE");
        f3();
        EXPECT_EQ(Atual(j), "JANTAR PARA DOIS") << "the next match, without the box";
        {
            // After the last match F3 opens the box again. Cancelling it clears Pesquisa.
            ConduzirJanela<TFBuscar> busca([](TFBuscar& b) { Botao(b, "btnCancelar")->click(); });
            f3();
        }
        EXPECT_EQ(j.Pesquisa(), "") << "cancelled: the next F3 opens the box again";
        {
            ConduzirJanela<TFBuscar> busca([](TFBuscar& b) {
                Digitar(b.findChild<QLineEdit*>("edtBuscar"), "tv");
                Botao(b, "btnOk")->click();
            });
            // btnPesquisar opens the box directly, whatever search is under way.
            Botao(j, "btnPesquisar")->click();
        }
        EXPECT_EQ(Atual(j), "TV LED 42");
        EXPECT_EQ(BotoesDeLinha(j), QList<bool>({true, true, true}));
        j.acEsc()->trigger();
    });
}

// A list that cannot be read is reported, not thrown out of the window, and not shown.
TEST_F(ListaPremio, UnreadableListIsReportedAndNotShown) {
    // Without this column the list query fails. The window then shows one error message that names
    // the column. No driver is set up here because the window must not be shown.
    db.Executar("ALTER TABLE premio DROP pre_usuarg");
    TFListaPremio::Abrir();
    ASSERT_EQ(msgs.Pedidos().size(), 1);
    EXPECT_EQ(msgs.Pedidos()[0].Icone, TMsgs::IconeErro);
    EXPECT_TRUE(msgs.Pedidos()[0].Texto.contains("PRE_USUARG", Qt::CaseInsensitive));
}

} // namespace
