/*
 * Tests for the draw dialog, TFCadSorteio, on the SorteiosTeste fixture, with DirigirModal playing
 * the user's steps on each modal as it shows. The tests cover the defaults of a new draw, which of
 * the month and year fields each draw type enables, and what is stored. They also cover the checks
 * on OK that keep the dialog open, the prize lookup that opens when a description is shared or
 * asked for, and the read-only modes. Nested DirigirModal scopes drive the lookup opened from
 * inside the draw dialog. Each test checks the stored draw through Ler and counts the rows of the
 * sorteio table.
 */
#include "SorteiosTeste.h"

#include "forms/TEditData.h"
#include "forms/TFCadSorteio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A missing widget fails the check with its name, and the test goes on.
template <typename T> T* Campo(QWidget* pJanela, const char* pNome) {
    T* campo = pJanela->findChild<T*>(QString::fromLatin1(pNome));
    EXPECT_TRUE(campo) << pNome;
    return campo;
}

QLineEdit* Premio(QWidget* j) { return Campo<QLineEdit>(j, "edtPremio"); }
QComboBox* Tipo(QWidget* j) { return Campo<QComboBox>(j, "cmbTipo"); }
QComboBox* Mes(QWidget* j) { return Campo<QComboBox>(j, "cmbMes"); }
QLineEdit* Ano(QWidget* j) { return Campo<QLineEdit>(j, "edtAno"); }
void Ok(QWidget* j) { Campo<QPushButton>(j, "bntOK")->click(); }

class CadSorteio : public SorteiosTeste {
protected:
    // The number of draws stored.
    int Quantos() { return Dm().GetCod(QStringLiteral("SELECT COUNT(*) FROM sorteio")).toInt(); }
    // The code of the newest draw, read back by the tests after Abrir.
    int UltimoCodigo() { return Dm().GetCod(QStringLiteral("SELECT MAX(sor_codigo) FROM sorteio")).toInt(); }
};

// Including with the defaults: a daily draw of today, stored at the end of the day with
// today's month and year, stamped with the active user; the prize typed in lower case.
TEST_F(CadSorteio, IncludeWithDefaultsStoresTodaysDailyDraw) {
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Incluir Sorteio"));
        EXPECT_TRUE(Campo<QLabel>(j, "lblNumCodigo")->text().isEmpty());
        EXPECT_EQ(Tipo(j)->currentText(), QStringLiteral("Diário"));
        // A new draw's date starts at the day the test expects as today, 15 March 2024, and the
        // month and year follow it.
        EXPECT_EQ(Campo<TEditData>(j, "edtData")->Data(), QDate(2024, 3, 15));
        EXPECT_EQ(Mes(j)->currentText(), QStringLiteral("Março"));
        EXPECT_EQ(Ano(j)->text(), QStringLiteral("2024"));
        EXPECT_FALSE(Mes(j)->isEnabled());
        EXPECT_FALSE(Ano(j)->isEnabled());
        Digitar(Premio(j), QStringLiteral("tv led 42"));
        // Typing is turned into capitals as it goes.
        EXPECT_EQ(Premio(j)->text(), QStringLiteral("TV LED 42"));
        Campo<QCheckBox>(j, "chkAutomatico")->setChecked(true);
        Ok(j);
    });
    EXPECT_TRUE(TFCadSorteio::Abrir());
    ASSERT_EQ(Quantos(), 1);
    const auto s = Ler(UltimoCodigo());
    ASSERT_TRUE(s);
    // A daily draw stores the dialog's date, and the month and year taken from it, 3 and 2024.
    EXPECT_EQ(s->Tipo(), TSorteio::tpDiario);
    EXPECT_EQ(s->Data(), Dia(15));
    EXPECT_EQ(s->Mes(), 3);
    EXPECT_EQ(s->Ano(), 2024);
    EXPECT_EQ(s->PremioCod(), 1);
    EXPECT_EQ(s->Usuario_RG(), 7);
    EXPECT_TRUE(s->Automatico());
    EXPECT_EQ(s->Status(), TSorteio::stARealizar);
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
}

// Each type enables only what it needs; the month and year chosen reach the draw.
struct CasoTipo {
    const char* nome;
    int tipo;
    bool mesAtivo;
    bool anoAtivo;
    int mesGravado;
    int anoGravado;
};

class TipoSorteio : public CadSorteio, public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(TipoSorteio, EnablesItsFieldsAndStoresTheirValues) {
    const CasoTipo caso = GetParam();
    DirigirModal usuario([&](QWidget* j) {
        Tipo(j)->setCurrentIndex(caso.tipo);
        EXPECT_EQ(Mes(j)->isEnabled(), caso.mesAtivo);
        EXPECT_EQ(Campo<QLabel>(j, "lblMes")->isEnabled(), caso.mesAtivo);
        EXPECT_EQ(Ano(j)->isEnabled(), caso.anoAtivo);
        EXPECT_EQ(Campo<QLabel>(j, "lblAno")->isEnabled(), caso.anoAtivo);
        EXPECT_TRUE(Campo<TEditData>(j, "edtData")->isEnabled());
        // Index 10 is November, stored as 11. Only a daily draw ignores it and takes month 3 from
        // its date.
        Mes(j)->setCurrentIndex(10);
        // The monthly case still stores 2025 even though its year field is disabled, so only a
        // daily draw overrides the year.
        Ano(j)->setText(QStringLiteral("2025"));
        Digitar(Premio(j), QStringLiteral("TV LED 42"));
        Ok(j);
    });
    TFCadSorteio::Abrir();
    const auto s = Ler(UltimoCodigo());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Tipo(), caso.tipo);
    EXPECT_EQ(s->Mes(), caso.mesGravado);
    EXPECT_EQ(s->Ano(), caso.anoGravado);
}

INSTANTIATE_TEST_SUITE_P(TFCadSorteio, TipoSorteio,
                         ::testing::Values(CasoTipo{"Diario", 0, false, false, 3, 2024},
                                           CasoTipo{"Mensal", 1, true, false, 11, 2025},
                                           CasoTipo{"Anual", 2, false, true, 11, 2025}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CadSorteio, WithoutPrizeWarnsAndStaysOpen) {
    DirigirModal usuario([&](QWidget* j) {
        Digitar(Premio(j), QStringLiteral("TV"));
        Premio(j)->clear();
        // A prize of one space counts as none, so the check trims the text.
        Digitar(Premio(j), QStringLiteral(" "));
        Ok(j);
        ASSERT_EQ(msgs.Pedidos().size(), 1);
        EXPECT_EQ(msgs.Pedidos()[0].Titulo, QStringLiteral("Atenção!"));
        EXPECT_EQ(msgs.Pedidos()[0].Texto, QStringLiteral("É preciso definir um prêmio para o sorteio."));
        EXPECT_EQ(QApplication::activeModalWidget(), j) << "the dialog must stay open";
        // The dialog is still open after the warning, so the test closes it.
        static_cast<QDialog*>(j)->reject();
    });
    EXPECT_FALSE(TFCadSorteio::Abrir());
    EXPECT_EQ(Quantos(), 0);
}

// A description longer than the field shows its start, where the prize is named.
TEST_F(CadSorteio, LongPrizeDescriptionShowsItsStart) {
    const QString longa = QStringLiteral("FIM DE SEMANA COM ACOMPANHANTE NA SUITE MASTER COM CAFE DA MANHA E JANTAR");
    // Inserted straight into the table under code 9, for draw 40 to use.
    db.Executar(QStringLiteral("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (9, '%1')").arg(longa));
    Inserir({.codigo = 40, .data = Dia(20), .premio = 9});
    const auto sorteio = Ler(40);
    ASSERT_TRUE(sorteio);
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(Premio(j)->text(), longa);
        // The cursor at 0 keeps the start of the text in view.
        EXPECT_EQ(Premio(j)->cursorPosition(), 0);
        EXPECT_GT(Premio(j)->fontMetrics().horizontalAdvance(longa), Premio(j)->width()) << "longer than the field";
        static_cast<QDialog*>(j)->reject();
    });
    TFCadSorteio::Abrir(*sorteio, TFCadSorteio::fcEditar);
}

// A monthly or yearly draw without a year cannot be stored: the user is told which field
// is missing and the dialog stays open. A daily draw takes its year from its date.
TEST_F(CadSorteio, DrawWithoutYearIsRefusedUnlessDaily) {
    const struct {
        int tipo;
        bool recusado;
    } casos[] = {{TSorteio::tpAnual, true}, {TSorteio::tpMensal, true}, {TSorteio::tpDiario, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        msgs.Limpar();
        DirigirModal usuario([&](QWidget* j) {
            // The yearly type is chosen first so the year field is enabled and can be cleared,
            // before switching to the type under test.
            Tipo(j)->setCurrentIndex(TSorteio::tpAnual);
            Ano(j)->clear();
            Tipo(j)->setCurrentIndex(c.tipo);
            Digitar(Premio(j), QStringLiteral("TV LED 42"));
            Ok(j);
            // An accepted draw has closed the dialog, so there is nothing to close.
            if (!c.recusado)
                return;
            ASSERT_EQ(msgs.Pedidos().size(), 1);
            EXPECT_EQ(msgs.Pedidos()[0].Texto, QStringLiteral("Informe o ano do sorteio."));
            EXPECT_EQ(QApplication::activeModalWidget(), j);
            // Only the yearly type has its year field enabled, so only then can the focus go
            // there.
            if (c.tipo == TSorteio::tpAnual) {
                EXPECT_EQ(j->focusWidget(), Ano(j));
            }
            static_cast<QDialog*>(j)->reject();
        });
        TFCadSorteio::Abrir();
        EXPECT_EQ(Quantos(), c.recusado ? 0 : 1);
    }
    ASSERT_TRUE(Ler(UltimoCodigo()));
    // The daily draw that was accepted stored the year of its date, not the empty field.
    EXPECT_EQ(Ler(UltimoCodigo())->Ano(), 2024);
}

// A draw with no day would never be listed nor run.
TEST_F(CadSorteio, DrawWithoutDateIsRefused) {
    DirigirModal usuario([&](QWidget* j) {
        Campo<TEditData>(j, "edtData")->SetData(QDate());
        Digitar(Premio(j), QStringLiteral("TV LED 42"));
        Ok(j);
        ASSERT_EQ(msgs.Pedidos().size(), 1);
        // An empty date is reported under "Erro", not the "Atenção!" of the other checks.
        EXPECT_EQ(msgs.Pedidos()[0].Titulo, QStringLiteral("Erro"));
        EXPECT_EQ(QApplication::activeModalWidget(), j);
        static_cast<QDialog*>(j)->reject();
    });
    TFCadSorteio::Abrir();
    EXPECT_EQ(Quantos(), 0);
}

// A description two prizes share names neither: the lookup decides, and cancelling it
// leaves no prize.
TEST_F(CadSorteio, SharedDescriptionOpensTheLookup) {
    DirigirModal usuario([&](QWidget* j) {
        {
            // The lookup driver lives only in this block, while OK opens the lookup, and is gone
            // before the checks below.
            DirigirModal escolha([](QWidget* l) { EscolherNaLocalizacao(l, 3); });
            Digitar(Premio(j), QStringLiteral("jantar para dois"));
            Ok(j);
        }
        EXPECT_TRUE(msgs.Pedidos().isEmpty());
    });
    EXPECT_TRUE(TFCadSorteio::Abrir());
    const auto s = Ler(UltimoCodigo());
    ASSERT_TRUE(s);
    // The prize code comes from the choice made in the lookup, not from the description typed.
    EXPECT_EQ(s->PremioCod(), 3);
}

TEST_F(CadSorteio, LookupCancelledEmptiesThePrize) {
    DirigirModal usuario([&](QWidget* j) {
        Digitar(Premio(j), QStringLiteral("TV LED 42"));
        {
            // std::nullopt makes the lookup close with no choice, which empties the prize field.
            DirigirModal escolha([](QWidget* l) { EscolherNaLocalizacao(l, std::nullopt); });
            Campo<QToolButton>(j, "spLocPre")->click();
        }
        EXPECT_TRUE(Premio(j)->text().isEmpty());
        Ok(j);
        ASSERT_EQ(msgs.Pedidos().size(), 1);
        EXPECT_EQ(msgs.Pedidos()[0].Texto, QStringLiteral("É preciso definir um prêmio para o sorteio."));
        static_cast<QDialog*>(j)->reject();
    });
    EXPECT_FALSE(TFCadSorteio::Abrir());
    EXPECT_EQ(Quantos(), 0);
}

// Editing shows the stored draw and writes what was changed, prize picked in the lookup.
TEST_F(CadSorteio, EditShowsTheDrawAndStoresTheChanges) {
    Inserir({.codigo = 5, .data = Dia(20), .tipo = TSorteio::tpMensal, .automatico = true, .premio = 1});
    auto sorteio = Ler(5);
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Editar Sorteio"));
        EXPECT_EQ(Campo<QLabel>(j, "lblNumCodigo")->text(), QStringLiteral("5"));
        EXPECT_EQ(Campo<TEditData>(j, "edtData")->Data(), QDate(2024, 3, 20));
        EXPECT_EQ(Tipo(j)->currentText(), QStringLiteral("Mensal"));
        // The month shown is the one stored for the draw, March, from its date.
        EXPECT_EQ(Mes(j)->currentText(), QStringLiteral("Março"));
        EXPECT_TRUE(Mes(j)->isEnabled());
        EXPECT_FALSE(Ano(j)->isEnabled());
        EXPECT_EQ(Premio(j)->text(), QStringLiteral("TV LED 42"));
        EXPECT_TRUE(Campo<QCheckBox>(j, "chkAutomatico")->isChecked());
        {
            DirigirModal escolha([](QWidget* l) { EscolherNaLocalizacao(l, 2); });
            Campo<QToolButton>(j, "spLocPre")->click();
        }
        EXPECT_EQ(Premio(j)->text(), QStringLiteral("JANTAR PARA DOIS")) << "the field shows capitals";
        Tipo(j)->setCurrentIndex(TSorteio::tpAnual);
        Ano(j)->setText(QStringLiteral("2025"));
        Campo<QCheckBox>(j, "chkAutomatico")->setChecked(false);
        Ok(j);
    });
    EXPECT_TRUE(TFCadSorteio::Abrir(*sorteio, TFCadSorteio::fcEditar));
    const auto s = Ler(5);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Tipo(), TSorteio::tpAnual);
    EXPECT_EQ(s->Ano(), 2025);
    EXPECT_EQ(s->PremioCod(), 2);
    EXPECT_FALSE(s->Automatico());
    // The date is unchanged, while type, year, prize and the automatic flag take the edited
    // values.
    EXPECT_EQ(s->Data(), Dia(20));
    EXPECT_EQ(Quantos(), 1);
}

// View and delete show the draw read-only; "O&k" only closes, or deletes.
struct CasoModo {
    const char* nome;
    int funcao;
    const char* titulo;
    bool permanece;
};

class ModoLeitura : public CadSorteio, public ::testing::WithParamInterface<CasoModo> {};

TEST_P(ModoLeitura, ReadOnlyAndOkClosesOrDeletes) {
    const CasoModo caso = GetParam();
    Inserir({.codigo = 5, .data = Dia(20)});
    auto sorteio = Ler(5);
    DirigirModal usuario([&](QWidget* j) {
        EXPECT_EQ(j->windowTitle(), QString::fromUtf8(caso.titulo));
        for (QWidget* campo : {static_cast<QWidget*>(Tipo(j)), static_cast<QWidget*>(Premio(j)),
                               static_cast<QWidget*>(Campo<TEditData>(j, "edtData")),
                               static_cast<QWidget*>(Campo<QToolButton>(j, "spLocPre"))})
            EXPECT_FALSE(campo->isEnabled());
        EXPECT_EQ(Premio(j)->text(), QStringLiteral("TV LED 42"));
        Ok(j);
    });
    EXPECT_TRUE(TFCadSorteio::Abrir(*sorteio, caso.funcao));
    // Ler gives a null result once the draw is deleted.
    EXPECT_EQ(Ler(5) != nullptr, caso.permanece);
}

INSTANTIATE_TEST_SUITE_P(TFCadSorteio, ModoLeitura,
                         ::testing::Values(CasoModo{"Visualizar", 2, "Visualizar Sorteio", true},
                                           CasoModo{"Excluir", 3, "Excluir Sorteio", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CadSorteio, CancelChangesNothing) {
    Inserir({.codigo = 5, .data = Dia(20)});
    auto sorteio = Ler(5);
    DirigirModal usuario([&](QWidget* j) {
        Tipo(j)->setCurrentIndex(TSorteio::tpAnual);
        Campo<QPushButton>(j, "bntCancelar")->click();
    });
    // Cancel returns false, and the type change to yearly is never stored.
    EXPECT_FALSE(TFCadSorteio::Abrir(*sorteio, TFCadSorteio::fcEditar));
    EXPECT_EQ(Ler(5)->Tipo(), TSorteio::tpDiario);
}

} // namespace
