/*
 * Drives the coupon window that picks the winner of a draw run by hand. The operator types a
 * coupon number, and leaving the field shows that coupon's guest data and enables Confirmar.
 * Confirming marks the draw as run with that coupon. SetUp fixes the clock, builds the data and
 * loads draw 4 through a transaction the fixture owns. Gravado reads draw 4 from another
 * transaction, so tests can show that the window writes into the caller's transaction and commits
 * nothing itself. Each test places a DirigirModal handler before calling Abrir, because the window
 * is modal.
 */
#include "../output/DirigirModal.h"

#include "DmTeste.h"
#include "commands/TCmdSorteio.h"
#include "db/TDevolveQuery.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "forms/TFCupom.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Deleter that gives a transaction back to Dm().FreeTransaction rather than deleting it.
struct TDevolveTransacao {
    void operator()(TTransacao* pTrans) const { Dm().FreeTransaction(pTrans); }
};

// The eight data labels, in the order Valores returns their texts.
const char* const kValores[] = {"lblNomeDesc",     "lblFone1Desc",  "lblFone2Desc",   "lblEmailDesc",
                                "lblEnderecoDesc", "lblCidadeDesc", "lblEstadoDesc", "lblPaisDesc"};

// A June monthly draw (nº 4) to be run by hand over one guest's stay of 7 to 12 June:
// coupons 1 and 2 may win it, 3 is dated after the departure and 5 already won draw 9.
class Cupom : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(QDate(2025, 6, 10), QTime(12, 0)));
        // The database is kept in an optional so TearDown can destroy it last, after the draw,
        // query and transaction that use it.
        fDb.emplace();
        Executar("INSERT INTO pais (pai_codigo, pai_descri) VALUES (1, 'Brasil')");
        Executar("INSERT INTO uf (uf_codigo, uf_descricao) VALUES ('RS', 'Rio Grande do Sul')");
        // City 7 has a state and a country, while city 8 has neither. This gives the case where
        // only the city name is shown.
        Executar("INSERT INTO cidade (cid_codigo, cid_descri, uf_codigo, pai_codigo) VALUES (7, 'Gramado', 'RS', 1)");
        Executar("INSERT INTO cidade (cid_codigo, cid_descri) VALUES (8, 'Rivera')");
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')");
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) "
                 "VALUES (1, 1, 1, '2025-06-07', '2025-06-12')");
        NovoCupom(1, "2025-06-08", "ANA SOUZA", "5132860000", "51999998888", "ana@x.com", "RUA DAS HORTÊNSIAS, 10", "7");
        NovoCupom(2, "2025-06-09", "BRUNO LIMA", "", "", "", "", "8");
        NovoCupom(3, "2025-06-13", "ANA SOUZA", "", "", "", "", "NULL");
        NovoCupom(5, "2025-06-10", "ANA SOUZA", "", "", "", "", "NULL");
        // Draw 4 is type 1 with no winner and status 0, and is the draw the tests run. Draw 9 is
        // already run with coupon 5 as its winner.
        Sorteio(4, 1, "NULL", 0);
        Sorteio(9, 0, "5", 1);
        // Order matters: the query is made on the transaction, and the draw is loaded through that
        // query.
        fTrans.reset(Dm().GetTransaction());
        fQry.reset(Dm().GetQuery(fTrans.get()));
        fSorteio.emplace(4, fQry.get());
        fSorteio->Carregar();
    }
    void TearDown() override {
        // The release runs in reverse of SetUp: the draw, then the query, then the transaction,
        // and only then the database and the clock.
        TCmdSorteio::SetJanelaCupom({});
        fSorteio.reset();
        fQry.reset();
        fTrans.reset();
        fDb.reset();
        TRelogio::Liberar();
    }

    void Executar(const QString& pSql) { fDb->Executar(pSql); }
    void NovoCupom(int pCodigo, const char* pData, const char* pNome, const char* pFone1, const char* pFone2,
               const char* pEmail, const QString& pEndereco, const char* pCidade) {
        // pCidade is inserted unquoted, so "NULL" gives an SQL NULL while a digit gives a city
        // code. The other values are quoted strings.
        Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, cps_nome, "
                         "cps_fone1, cps_fone2, cps_email, cps_endereco, cid_codigo) "
                         "VALUES (%1, '%2', 1, 1, 1, '%3', '%4', '%5', '%6', '%7', %8)")
                     .arg(pCodigo)
                     .arg(pData, pNome, pFone1, pFone2, pEmail, pEndereco, pCidade));
    }
    void Sorteio(int pCodigo, int pTipo, const char* pGanhador, int pStatus) {
        // pGanhador goes in unquoted for the same reason: "NULL" means no winner.
        Executar(QString("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, "
                         "cps_codgan, sor_status, sor_automatico, sor_pretirado) "
                         "VALUES (%1, '2025-06-10 23:59:59', 6, 2025, %2, 1, %3, %4, 0, 0)")
                     .arg(pCodigo)
                     .arg(pTipo)
                     .arg(pGanhador)
                     .arg(pStatus));
    }
    // Draw 4 as another transaction sees it: status and winner (0 when none).
    std::pair<int, int> Gravado() {
        std::unique_ptr<TTransacao, TDevolveTransacao> t(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        // COALESCE turns a missing winner into 0, so "not run" reads as the pair (0, 0).
        q->SQL() = QStringList{"SELECT sor_status, COALESCE(cps_codgan, 0) FROM sorteio WHERE sor_codigo = 4"};
        q->Open();
        const std::pair<int, int> estado{q->Fields(0).AsInteger(), q->Fields(1).AsInteger()};
        q->Close();
        // Committing its own read transaction ends it cleanly before the deleter gives it back.
        t->Commit();
        return estado;
    }

    QLineEdit* Numero(QWidget* pJanela) const { return pJanela->findChild<QLineEdit*>("edtNCupom"); }
    QPushButton* Botao(QWidget* pJanela, const char* pNome) const { return pJanela->findChild<QPushButton*>(pNome); }
    QStringList Valores(QWidget* pJanela) const {
        QStringList textos;
        for (const char* nome : kValores) {
            const QLabel* rotulo = pJanela->findChild<QLabel*>(nome);
            // A missing label is reported as "<missing>", so the list comparison fails visibly
            // instead of crashing.
            textos << (rotulo ? rotulo->text() : QStringLiteral("<missing>"));
        }
        return textos;
    }
    // The operator types a new number over whatever the field holds.
    void Substituir(QWidget* pJanela, const QString& pNumero) {
        Numero(pJanela)->selectAll();
        Digitar(Numero(pJanela), pNumero);
    }
    bool Abrir() { return TFCupom::Abrir(*fSorteio); }
    QStringList Mensagens() const {
        QStringList textos;
        for (const TPedidoMsg& pedido : fMsgs.Pedidos())
            textos << pedido.Texto;
        return textos;
    }

    std::optional<DmTeste> fDb;
    TRespondedorRoteiro fMsgs;
    std::unique_ptr<TTransacao, TDevolveTransacao> fTrans;
    TQueryEmprestada fQry;
    std::optional<TSorteio> fSorteio;
};

// Eight empty strings: every data label blank.
const QStringList kSemDados(8);

enum class Via { Tab, Enter };

struct CasoValido {
    const char* nome;
    int cupom;
    Via via;
    QStringList dados;
};

void PrintTo(const CasoValido& c, std::ostream* os) { *os << c.nome; }

class CupomValido : public Cupom, public ::testing::WithParamInterface<CasoValido> {};

TEST_P(CupomValido, ShowsTheCouponAndConfirmingWritesTheDrawInTheCallersTransaction) {
    const CasoValido& caso = GetParam();
    DirigirModal operador([&](QWidget* janela) {
        QApplication::setActiveWindow(janela);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cupom"));
        // Before any number is accepted, all labels are empty and Confirmar is off.
        EXPECT_EQ(Valores(janela), kSemDados);
        EXPECT_FALSE(Botao(janela, "btnConfirmar")->isEnabled()) << "nothing accepted yet";
        EXPECT_EQ(janela->focusWidget(), Numero(janela));
        Digitar(Numero(janela), QString::number(caso.cupom));
        Tecla(Numero(janela), caso.via == Via::Tab ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(Valores(janela), caso.dados);
        EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join('|').toStdString();
        ASSERT_TRUE(Botao(janela, "btnConfirmar")->isEnabled());
        if (caso.via == Via::Enter) {
            // Leaving the field with Enter moves focus to Confirmar, so a second Enter confirms.
            ASSERT_EQ(janela->focusWidget(), Botao(janela, "btnConfirmar")) << "the next Enter confirms";
            Tecla(Botao(janela, "btnConfirmar"), Qt::Key_Return);
        } else {
            Botao(janela, "btnConfirmar")->click();
        }
        EXPECT_FALSE(janela->isVisible());
    });
    ASSERT_TRUE(Abrir());
    EXPECT_EQ(fSorteio->Status(), TSorteio::stRealizado);
    EXPECT_EQ(fSorteio->CupomCod(), caso.cupom);
    // The draw is changed only inside fTrans. Another transaction sees it as unchanged until the
    // test commits.
    EXPECT_EQ(Gravado(), std::make_pair(0, 0)) << "the window commits nothing";
    fTrans->Commit();
    EXPECT_EQ(Gravado(), std::make_pair(1, caso.cupom));
}

INSTANTIATE_TEST_SUITE_P(
    TFCupom, CupomValido,
    ::testing::Values(CasoValido{"AllDataLeavingWithTab", 1, Via::Tab,
                                 {"ANA SOUZA", "5132860000", "51999998888", "ana@x.com", "RUA DAS HORTÊNSIAS, 10",
                                  "Gramado", "Rio Grande do Sul", "Brasil"}},
                      CasoValido{"CityWithoutStateOrCountryWithEnter", 2, Via::Enter,
                                 {"BRUNO LIMA", "", "", "", "", "Rivera", "", ""}}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoInvalido {
    const char* nome;
    const char* numero;
};

void PrintTo(const CasoInvalido& c, std::ostream* os) { *os << c.nome; }

class CupomInvalido : public Cupom, public ::testing::WithParamInterface<CasoInvalido> {};

TEST_P(CupomInvalido, IsRefusedAndTheDataOfTheEarlierCouponGo) {
    DirigirModal operador([&](QWidget* janela) {
        QApplication::setActiveWindow(janela);
        Digitar(Numero(janela), "1");
        Tecla(Numero(janela), Qt::Key_Tab);
        ASSERT_EQ(Valores(janela).first(), QStringLiteral("ANA SOUZA"));
        // Focus goes back to the field as if by Tab, so the later Tab really leaves it.
        Numero(janela)->setFocus(Qt::TabFocusReason);
        Substituir(janela, GetParam().numero);
        // Changing the number alone already clears the data and disables Confirmar, before the
        // field is left.
        EXPECT_FALSE(Botao(janela, "btnConfirmar")->isEnabled()) << "a changed number is not the one accepted";
        EXPECT_EQ(Valores(janela), kSemDados) << "the data shown were another coupon's";
        // Leaving the field checks the new number. A refusal empties the field and keeps the focus
        // there.
        Tecla(Numero(janela), Qt::Key_Tab);
        ASSERT_EQ(fMsgs.Pedidos().size(), 1);
        EXPECT_EQ(fMsgs.Pedidos()[0].Texto, QStringLiteral("Cupom inválido!"));
        EXPECT_EQ(fMsgs.Pedidos()[0].Icone, TMsgs::IconeErro);
        EXPECT_TRUE(Numero(janela)->text().isEmpty());
        EXPECT_EQ(Valores(janela), kSemDados);
        EXPECT_FALSE(Botao(janela, "btnConfirmar")->isEnabled());
        EXPECT_EQ(janela->focusWidget(), Numero(janela));
        Botao(janela, "btnCancelar")->click();
    });
    EXPECT_FALSE(Abrir());
    EXPECT_EQ(fSorteio->Status(), TSorteio::stARealizar);
}

// Refused numbers: one with no coupon, one dated after the departure, one that already won draw 9,
// and zero.
INSTANTIATE_TEST_SUITE_P(TFCupom, CupomInvalido,
                         ::testing::Values(CasoInvalido{"NoSuchCoupon", "99"},
                                           CasoInvalido{"DatedAfterTheDeparture", "3"},
                                           CasoInvalido{"AlreadyWonADraw", "5"},
                                           CasoInvalido{"Zero", "0"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Cupom, AnEmptyFieldKeepsTheFocusAndTakesNineDigitsAtMost) {
    DirigirModal operador([&](QWidget* janela) {
        QApplication::setActiveWindow(janela);
        Tecla(Numero(janela), Qt::Key_Tab);
        EXPECT_EQ(janela->focusWidget(), Numero(janela)) << "leaving an empty field goes back to it";
        Tecla(Numero(janela), Qt::Key_Return);
        EXPECT_EQ(janela->focusWidget(), Numero(janela));
        EXPECT_TRUE(janela->isVisible()) << "Enter in the field never presses a button";
        EXPECT_TRUE(Mensagens().isEmpty());
        // Non-digits are dropped and at most nine digits are kept, so this input leaves
        // "123456789".
        Digitar(Numero(janela), "12a-34567890");
        EXPECT_EQ(Numero(janela)->text(), QStringLiteral("123456789"));
        Tecla(Numero(janela), Qt::Key_Escape);
    });
    EXPECT_FALSE(Abrir());
}

enum class Saida { Cancelar, Esc };

class Desistir : public Cupom, public ::testing::WithParamInterface<Saida> {};

TEST_P(Desistir, AfterAnAcceptedCouponRunsNothing) {
    DirigirModal operador([&](QWidget* janela) {
        QApplication::setActiveWindow(janela);
        Digitar(Numero(janela), "1");
        Tecla(Numero(janela), Qt::Key_Return);
        ASSERT_TRUE(Botao(janela, "btnConfirmar")->isEnabled());
        // Either way out must close the window without touching the draw, even after a coupon was
        // accepted.
        if (GetParam() == Saida::Cancelar)
            Botao(janela, "btnCancelar")->click();
        else
            Tecla(janela->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    });
    EXPECT_FALSE(Abrir());
    EXPECT_EQ(fSorteio->Status(), TSorteio::stARealizar);
    fTrans->Commit();
    // Even with the caller's transaction committed, nothing was written.
    EXPECT_EQ(Gravado(), std::make_pair(0, 0));
}

INSTANTIATE_TEST_SUITE_P(TFCupom, Desistir, ::testing::Values(Saida::Cancelar, Saida::Esc),
                         [](const auto& info) { return info.param == Saida::Cancelar ? "Cancelar" : "Esc"; });

TEST_F(Cupom, ACouponDrawnElsewhereMeanwhileIsRefusedOnConfirming) {
    DirigirModal operador([&](QWidget* janela) {
        QApplication::setActiveWindow(janela);
        Digitar(Numero(janela), "2");
        Tecla(Numero(janela), Qt::Key_Return);
        ASSERT_TRUE(Botao(janela, "btnConfirmar")->isEnabled());
        // Runs outside the window, making coupon 2 a winner after it was accepted. Confirmar must
        // check the coupon again instead of trusting the earlier acceptance.
        Executar("UPDATE sorteio SET cps_codgan = 2 WHERE sor_codigo = 9"); // another desk
        Botao(janela, "btnConfirmar")->click();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Cupom inválido!")});
        EXPECT_FALSE(Botao(janela, "btnConfirmar")->isEnabled());
        EXPECT_TRUE(Numero(janela)->text().isEmpty());
        EXPECT_EQ(Valores(janela), kSemDados);
        Tecla(Numero(janela), Qt::Key_Escape);
    });
    EXPECT_FALSE(Abrir());
}

TEST_F(Cupom, ADatabaseErrorIsShownAndTheWindowGoesOn) {
    // Without the country table, loading coupon 1's data fails with a database error.
    Executar("DROP TABLE pais");
    DirigirModal operador([&](QWidget* janela) {
        QApplication::setActiveWindow(janela);
        Digitar(Numero(janela), "1");
        Tecla(Numero(janela), Qt::Key_Tab);
        ASSERT_EQ(fMsgs.Pedidos().size(), 1);
        EXPECT_EQ(fMsgs.Pedidos()[0].Icone, TMsgs::IconeErro);
        EXPECT_TRUE(fMsgs.Pedidos()[0].Texto.contains("PAIS", Qt::CaseInsensitive))
            << fMsgs.Pedidos()[0].Texto.toStdString();
        EXPECT_FALSE(Botao(janela, "btnConfirmar")->isEnabled());
        EXPECT_EQ(janela->focusWidget(), Numero(janela));
        Tecla(Numero(janela), Qt::Key_Escape);
    });
    EXPECT_FALSE(Abrir());
}

// The draw command with this window behind it, as the program wires them.
TEST_F(Cupom, TheManualDrawCommandCommitsTheWinnerTypedInTheWindow) {
    fSorteio.reset(); // the command loads the draw itself
    fQry.reset();
    fTrans.reset();
    // Wires this window into the command as the program does. TearDown also clears the hook, in
    // case the test stops early.
    TCmdSorteio::SetJanelaCupom(&TFCupom::Abrir);
    {
        DirigirModal operador([&](QWidget* janela) {
            QApplication::setActiveWindow(janela);
            Digitar(Numero(janela), "1");
            Tecla(Numero(janela), Qt::Key_Return);
            Botao(janela, "btnCancelar")->click();
        });
        // The first run is cancelled in the window, so the command must roll back.
        TCmdSorteio().RealizarSorteio(4);
    }
    EXPECT_EQ(Gravado(), std::make_pair(0, 0)) << "cancelled: rolled back";
    {
        DirigirModal operador([&](QWidget* janela) {
            QApplication::setActiveWindow(janela);
            Digitar(Numero(janela), "2");
            Tecla(Numero(janela), Qt::Key_Return);
            // The first Return accepts the coupon and moves to Confirmar, and this second one
            // confirms.
            Tecla(janela->focusWidget(), Qt::Key_Return);
        });
        TCmdSorteio().RealizarSorteio(4);
    }
    // The command asks for confirmation before running the draw, and that question is the first
    // message recorded.
    EXPECT_EQ(Mensagens().first(), QStringLiteral("Confirma a realização do sorteio nº 4?"));
    EXPECT_EQ(Gravado(), std::make_pair(1, 2));
    TCmdSorteio::SetJanelaCupom({});
}

} // namespace
