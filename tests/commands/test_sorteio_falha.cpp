/*
 * Runs each way of starting a draw against a test database whose sorteio table carries a check
 * constraint refusing sor_status 1, so the server rejects the run partway through. SetUp fixes the
 * clock, seeds one prize, one guest stay, one coupon, the draw settings and draw 4 still pending,
 * then adds the constraint. The single parameterised test checks that exactly one message reached
 * the respondent, that it names the database file and the constraint, and that draw 4 was left
 * pending with no winner.
 */
#include "DmTeste.h"
#include "commands/TCmdSorteio.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TRelogio.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

// A draw whose run fails in the database (here the table refuses the run, as a full disk
// or a server gone away would) is rolled back and told, whoever ran it: the desk by hand
// or the draw server's step, whose log keeps what it is told.
namespace {
// One way of running the draw: its name becomes the test's suffix and rodar starts the run.
struct Caso {
    const char* nome;
    std::function<void()> rodar;
};

// ByHand passes draw 4 explicitly; DrawServer passes no code, yet its message must still name draw
// 4, which is the only pending draw in the data.
const Caso kCasos[] = {
    {"ByHand", [] { TCmdSorteio().RealizarSorteio(4); }},
    {"DrawServer", [] { TCmdSorteio().RealizarSorteioAuto(); }},
};

class SorteioFalha : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        // Fixed at noon on the draw's and the coupon's day, so the run's date does not depend on
        // when the test runs.
        TRelogio::Fixar(QDateTime(QDate(2025, 6, 10), QTime(12, 0)));
        fDm.emplace();
        fDm->Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')");
        fDm->Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) "
                      "VALUES (1, 1, 1, '06/07/2025', '06/12/2025')");
        fDm->Executar("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, cps_nome) "
                      "VALUES (1, '06/10/2025', 1, 1, 1, 'ANA SOUZA')");
        fDm->Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel) "
                      "VALUES (1, 'Gerência', 'gerencia@hotel.com')");
        fDm->Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, sor_status, "
                      "sor_automatico, sor_pretirado) VALUES (4, '2025-06-10 00:00:01', 6, 2025, 0, 1, 0, 1, 0)");
        // Added after the seed rows, which carry sor_status 0 and so pass; any write of status 1
        // then fails, and the message must carry this constraint's name in upper case.
        fDm->Executar("ALTER TABLE sorteio ADD CONSTRAINT ck_sorteio_falha CHECK (sor_status <> 1)");
    }
    void TearDown() override {
        // The cached draw settings are dropped before the database they were read from, and the
        // clock is released last.
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }

    // Kept in an optional so that it is built in SetUp after the clock is fixed and destroyed at a
    // known point in TearDown.
    std::optional<DmTeste> fDm;
    // Collects what the run asks to show the desk; the test reads it through Pedidos.
    TRespondedorRoteiro fMsgs;
};
} // namespace

TEST_P(SorteioFalha, TheFailedRunIsRolledBackAndToldWithTheServersReason) {
    GetParam().rodar();
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    const QString texto = fMsgs.Pedidos()[0].Texto;
    // Expected layout: the draw number, a carriage return, the database error with the full path
    // of kvex.fdb in the test's folder, a newline, and "Motivo: " followed by the server's own
    // text.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("O sorteio nº 4 não foi realizado.\rErro no banco de dados ") +
                                 fDm->Pasta() + QStringLiteral("/kvex.fdb.\nMotivo: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CK_SORTEIO_FALHA"))) << texto.toStdString();
    // Status 0 means the status change was not kept, so the whole run was undone.
    EXPECT_EQ(Dm().GetCod("SELECT sor_status FROM sorteio WHERE sor_codigo = 4").toInt(), 0) << "rolled back";
    // No row may hold a winner, not even one written before the failing step.
    EXPECT_EQ(Dm().GetCod("SELECT COUNT(*) FROM sorteio WHERE cps_codgan IS NOT NULL").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Quem, SorteioFalha, ::testing::ValuesIn(kCasos),
                         [](const auto& pInfo) { return std::string(pInfo.param.nome); });
