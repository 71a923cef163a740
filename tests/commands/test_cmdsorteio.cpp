/*
 * Tests the draw command through the life of a draw: creating it, finding today's draw, running it
 * by hand, automatically or from the draw server, cancelling it, marking its prize handed over,
 * and mailing the winner notice. Each test starts from a fresh test database with one guest's
 * three coupons, a prize and a configured responsible person, and a clock fixed at noon. Sorteio
 * inserts draws directly, and Estado reads a draw's committed status and winner, committing any
 * transaction the read left open. Answers to questions are queued with fMsgs.Responder before the
 * command that asks. The coupon window is replaced through SetJanelaCupom and reset in TearDown.
 * Two tests check refusals when a draw has changed since it was shown, or is held by another desk.
 */
#include "DmTeste.h"
#include "ServidorSMTPTeste.h"
#include "commands/TAvisoGanhador.h"
#include "commands/TCmdSorteio.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TAtaSorteio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <optional>

namespace {
const QDate kHoje(2025, 6, 10);

// A small hotel: one guest with three coupons of 8 and 9 June, a prize, and the
// promotion's responsible person; the clock stands on 10 June.
class CmdSorteio : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
        // Held in an optional so TearDown can destroy it at a chosen point: after the coupon
        // window and the draw configuration are released, and before the clock is.
        fDm.emplace();
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')");
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) "
                 "VALUES (1, 1, 1, '06/07/2025', '06/12/2025')");
        // %2 gives the coupon's day, 8 for coupons 1 and 2 and 9 for coupon 3. %3 gives city 0 to
        // coupon 1 and city 7 to the others. %4 leaves coupon 2 without a phone. The name carries
        // <, > and & so the notice's escaping can be checked.
        for (int c = 1; c <= 3; ++c)
            Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, "
                             "cps_nome, cid_codigo, cps_fone1, cps_email, cps_endereco) VALUES (%1, '06/0%2/2025', 1, 1, "
                             "1, 'ANA <B>&CIA', %3, '%4', 'ana@x.com', 'RUA SÃO JOÃO, 1')")
                         .arg(c)
                         .arg(c < 3 ? 8 : 9)
                         .arg(c == 1 ? 0 : 7)
                         .arg(c == 2 ? "" : "51999998888"));
        // City 7 is what coupon 2's notice shows as "Gramado/RS"; coupon 1's city 0 leaves
        // "Cidade/UF:" empty.
        Executar("INSERT INTO cidade (cid_codigo, cid_descri, uf_codigo) VALUES (7, 'Gramado', 'RS')");
        // Automatic draws need this responsible person's e-mail;
        // AutomaticDrawWithoutResponsibleStopsAndStaysToBeRun empties it.
        Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel) "
                 "VALUES (1, 'Gerência', 'gerencia@hotel.com')");
    }
    void TearDown() override {
        TCmdSorteio::SetJanelaCupom({});
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }
    void Executar(const QString& pSql) { fDm->Executar(pSql); }
    // Every draw made here is for month 6 of 2025, uses prize 1 and has its prize not yet handed
    // over. pStatus 1 stands for a run draw and 2 for a cancelled one, as the tests read them
    // back.
    void Sorteio(int pCodigo, const QString& pData, int pTipo, bool pAutomatico, int pStatus = 0) {
        Executar(QString("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, "
                         "sor_status, sor_automatico, sor_pretirado) VALUES (%1, '%2', 6, 2025, %3, 1, %4, %5, 0)")
                     .arg(pCodigo)
                     .arg(pData)
                     .arg(pTipo)
                     .arg(pStatus)
                     .arg(pAutomatico ? 1 : 0));
    }
    // The draw as committed: status and winner (0 when none).
    std::pair<int, int> Estado(int pCodigo) {
        // COALESCE turns a draw without a winner into 0, so (0, 0) means "not run, no winner".
        const QVariant status = Dm().GetCod(QString("SELECT sor_status FROM sorteio WHERE sor_codigo = %1").arg(pCodigo));
        const QVariant ganhador =
            Dm().GetCod(QString("SELECT COALESCE(cps_codgan, 0) FROM sorteio WHERE sor_codigo = %1").arg(pCodigo));
        // Commits whatever the reads left open, so the next command in the test starts outside a
        // transaction.
        if (Dm().Trans1()->InTransaction())
            Dm().Trans1()->Commit();
        return {status.toInt(), ganhador.toInt()};
    }
    std::optional<DmTeste> fDm;
    TRespondedorRoteiro fMsgs;
};
} // namespace

TEST_F(CmdSorteio, NewDrawsTakeMonthAndYearFromTheArgumentsUnlessDaily) {
    TCmdSorteio cmd;
    // The second argument is the draw type. With type 1, month 3, year 2024 and 5 are stored as
    // given, which the first row checks in sor_mes, sor_ano and sor_usuarg.
    EXPECT_TRUE(cmd.NovoSorteio(0, 1, 1, 3, 2024, 5, QDateTime(kHoje, QTime(23, 59, 59)), true));
    // With type 0 the given month and year are ignored; the second row reads 6 and 2025, from the
    // draw date.
    EXPECT_TRUE(cmd.NovoSorteio(0, 0, 1, 3, 2024, 5, QDateTime(kHoje, QTime(23, 59, 59)), false));
    // Prize 0 still returns true, but no row is written, so only 2 rows come back.
    EXPECT_TRUE(cmd.NovoSorteio(0, 0, 0, 3, 2024, 5, QDateTime(kHoje, QTime(23, 59, 59)), false)) << "no prize: nothing written";
    TQueryEmprestada q(Dm().GetQuery());
    q->SQL() << "SELECT sor_tipo, sor_mes, sor_ano, sor_usuarg, sor_status FROM sorteio ORDER BY sor_codigo";
    q->Open();
    EXPECT_EQ(q->Fields(1).AsInteger(), 3);
    EXPECT_EQ(q->Fields(2).AsInteger(), 2024);
    EXPECT_EQ(q->Fields(3).AsInteger(), 5);
    q->Next();
    EXPECT_EQ(q->Fields(1).AsInteger(), 6);
    EXPECT_EQ(q->Fields(2).AsInteger(), 2025);
    q->FetchAll();
    EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(CmdSorteio, TodaysDrawIsFoundByCalendarDayAndNoneLeavesAWarning) {
    TCmdSorteio cmd;
    // With no draw stored yet, a single warning is raised.
    cmd.RealizarSorteio();
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto, "Não há sorteios válidos à serem realizados hoje.");
    // Draw 4 is due late today and draw 5 earlier today. Draw 5 already has status 1, so it is
    // skipped, and the match is by calendar day, not by time.
    Sorteio(4, "2025-06-10 23:59:59", 0, false);
    Sorteio(5, "2025-06-10 18:00:00", 0, false, 1);
    EXPECT_EQ(TCmdSorteio::SorteioDeHoje(), 4);
}

TEST_F(CmdSorteio, AutomaticDrawWithoutResponsibleStopsAndStaysToBeRun) {
    Executar("UPDATE cfgsorteio SET cst_emailResponsavel = ''");
    // The draw is automatic and the responsible e-mail was just emptied, so running it stops at
    // the configuration check.
    Sorteio(4, "2025-06-10 18:00:00", 0, true);
    TCmdSorteio().RealizarSorteio(4);
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto, "Não existe responsável pelo sorteio configurado no sistema.\r"
                                        "Acesse as configurações para definir o nome e e-mail do responsável.");
    EXPECT_EQ(Estado(4), std::make_pair(0, 0));
}

TEST_F(CmdSorteio, ManualDrawAsksByDateAndCommitsOnlyAConfirmedCoupon) {
    // The draw is due tomorrow. The answer Nao to the date question leaves it untouched.
    Sorteio(4, "2025-06-11 23:59:59", 1, false);
    fMsgs.Responder(TMsgs::Nao);
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_EQ(fMsgs.Pedidos().back().Texto, "O sorteio nº 4 está programado para ocorrer somente dia 11/06/2025\r"
                                            "Realmente deseja realizá-lo hoje?");
    EXPECT_EQ(Estado(4), std::make_pair(0, 0));

    // Captured by reference, so changing it before the next run changes the coupon the window
    // types in.
    int digitado = 99;
    // Coupon 99 matches no coupon, so the whole run is rolled back. Coupon 2 is then accepted and
    // committed as the winner.
    TCmdSorteio::SetJanelaCupom([&](TSorteio& s) { return s.SorteioManual(digitado); });
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_EQ(Estado(4), std::make_pair(0, 0)) << "an invalid coupon is rolled back";
    digitado = 2;
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_EQ(Estado(4), std::make_pair(1, 2));
    fMsgs.Limpar();
    // Running it again is refused with a message and keeps status 1 and winner 2.
    TCmdSorteio().RealizarSorteio(4);
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto, "O sorteio nº 4 não pode ser realizado: ele já foi realizado.");
    EXPECT_EQ(Estado(4), std::make_pair(1, 2)) << "a run draw keeps its winner";
}

TEST_F(CmdSorteio, OverdueManualDrawSaysItShouldHaveBeenRun) {
    // A date before today changes the question from "programado para" to "deveria ter sido
    // realizado".
    Sorteio(4, "2025-06-09 23:59:59", 0, false);
    fMsgs.Responder(TMsgs::Nao);
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_EQ(fMsgs.Pedidos().back().Texto, "O sorteio nº 4 deveria ter sido realizado dia 09/06/2025\r"
                                            "Realmente deseja realizá-lo hoje?");
}

TEST_F(CmdSorteio, DrawServerWaitsForTheLimitAndRunsTheOldestDueAutomaticDraw) {
    // With the limit at 12:00:00, nothing runs at 11:59:59. At noon each call runs only the oldest
    // due automatic draw, first 5 (yesterday) and then 4 (today). Manual draw 6 and tomorrow's
    // draw 7 are never taken.
    Executar("INSERT INTO configuracaovalor (con_nome, con_valor) VALUES ('LIMITE_PERIODO_CORTESIA', '12:00:00')");
    Sorteio(4, "2025-06-10 18:00:00", 1, true);
    Sorteio(5, "2025-06-09 18:00:00", 1, true);
    Sorteio(6, "2025-06-01 18:00:00", 1, false);
    Sorteio(7, "2025-06-11 18:00:00", 0, true);
    TRelogio::Fixar(QDateTime(kHoje, QTime(11, 59, 59)));
    TCmdSorteio().RealizarSorteioAuto();
    EXPECT_EQ(Estado(5).first, 0) << "nothing runs before the limit";
    TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
    TCmdSorteio().RealizarSorteioAuto();
    EXPECT_EQ(Estado(5).first, 1);
    EXPECT_EQ(Estado(4).first, 0) << "one draw per tick";
    TCmdSorteio().RealizarSorteioAuto();
    EXPECT_EQ(Estado(4).first, 1);
    TCmdSorteio().RealizarSorteioAuto();
    EXPECT_EQ(Estado(6).first, 0) << "a manual draw is never run by the server";
    EXPECT_EQ(Estado(7).first, 0) << "tomorrow's draw is not due";
    // Both automatic runs found a winner, and no coupon won twice.
    EXPECT_GT(Estado(4).second, 0);
    EXPECT_GT(Estado(5).second, 0);
    EXPECT_NE(Estado(4).second, Estado(5).second) << "a coupon wins once";
}

TEST_F(CmdSorteio, AnUnreadableLimitPropagatesAndAMissingOneMeansMidnight) {
    Sorteio(4, "2025-06-10 18:00:00", 0, true);
    // No limit is configured, so one second after midnight the automatic draw already runs.
    TRelogio::Fixar(QDateTime(kHoje, QTime(0, 0, 1)));
    TCmdSorteio().RealizarSorteioAuto();
    EXPECT_EQ(Estado(4).first, 1);
    Executar("INSERT INTO configuracaovalor (con_nome, con_valor) VALUES ('LIMITE_PERIODO_CORTESIA', 'meio-dia')");
    // A limit that does not read as a time makes RealizarSorteioAuto throw instead of running
    // anything.
    EXPECT_ANY_THROW(TCmdSorteio().RealizarSorteioAuto());
}

TEST_F(CmdSorteio, CancelAndPrizeHandedOverAskFirst) {
    Sorteio(4, "2025-06-10 18:00:00", 0, false);
    // Nao leaves the draw at status 0. The next call has no scripted Nao and cancels it, giving
    // status 2.
    fMsgs.Responder(TMsgs::Nao);
    TCmdSorteio().CancelarSorteio(4);
    EXPECT_EQ(Estado(4).first, 0);
    TCmdSorteio().CancelarSorteio(4);
    EXPECT_EQ(Estado(4).first, 2);
    Sorteio(5, "2025-06-10 18:00:00", 0, false, 1);
    // Draw 5 is given status 1 and winner 2, so it can have its prize marked as handed over.
    Executar("UPDATE sorteio SET cps_codgan = 2 WHERE sor_codigo = 5");
    fMsgs.Responder(TMsgs::Nao);
    TCmdSorteio().RetirarPremio(5);
    EXPECT_EQ(fMsgs.Pedidos().back().Texto, "Confirma a retirada do prêmio desse sorteio?");
    EXPECT_EQ(Dm().GetCod("SELECT sor_pretirado FROM sorteio WHERE sor_codigo = 5").toInt(), 0);
    TCmdSorteio().RetirarPremio(5);
    // The first call, answered Nao, left sor_pretirado at 0; the second sets it to 1.
    EXPECT_EQ(Dm().GetCod("SELECT sor_pretirado FROM sorteio WHERE sor_codigo = 5").toInt(), 1);
}

TEST_F(CmdSorteio, NoticeListsTheWinnerEscapedAndSaysWhenNobodyWon) {
    // Without a coupon set, the body states that nobody won.
    TSorteio semGanhador(9, nullptr);
    EXPECT_EQ(TAvisoGanhador::Assunto(semGanhador), "Ganhador do Sorteio Automático Nº 9");
    EXPECT_EQ(TAvisoGanhador::Corpo(semGanhador),
              "O Sorteio Automático Nº 9 foi realizado com sucesso.<br/>\r\nNão houve ganhador.\r\n");
    TSorteio sorteio(9, nullptr);
    // Coupon 1's body shows the name with <, > and & escaped and the phone grouped as (51)
    // 99999-8888. Its city is left empty because city 0 names none.
    sorteio.SetCupomCod(1);
    // A QString, not a char*: Qt 6.4 compares a QString with UTF-8 bytes wrongly when an
    // "Ã" is followed by a long ASCII run.
    EXPECT_EQ(TAvisoGanhador::Corpo(sorteio),
              QStringLiteral("O Sorteio Automático Nº 9 foi realizado com sucesso.<br/>\r\n"
                             "Segue os dados do ganhador:\r\n<p>Nº Cupom: 1</p>\r\n<p>Data do Cupom 08/06/2025</p>\r\n"
                             "<p>Nome: ANA &lt;B&gt;&amp;CIA</p>\r\n<p>Telefones: \r\n      (51) 99999-8888\r\n</p>\r\n"
                             "<p>E-MAIL: ana@x.com</p>\r\n<p>Endereço: RUA SÃO JOÃO, 1</p>\r\n<p>Cidade/UF:</p>\r\n"));
    // Coupon 2 has no phone, so the phone paragraph is empty, and city 7 gives "Gramado/RS".
    sorteio.SetCupomCod(2);
    const QString corpo = TAvisoGanhador::Corpo(sorteio);
    EXPECT_TRUE(corpo.contains("<p>Telefones: \r\n</p>")) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains("<p>Cidade/UF: Gramado/RS</p>")) << corpo.toStdString();
}

TEST_F(CmdSorteio, AnAutomaticRunMailsTheResponsiblePerson) {
    const std::optional<ServidorSMTPTeste> smtp = ServidorSMTPTeste::Abrir("plano");
    // Without the SMTP test server running this test cannot check delivery, so it stops here.
    ASSERT_TRUE(smtp) << "the SMTP fixture is not running";
    Executar(QString("INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_portasmtp, cfg_smtpssl, cfg_emailremetente) "
                     "VALUES (1, '127.0.0.1', %1, 0, 'sorteio@hotel.com')")
                 .arg(smtp->Porta()));
    Executar("INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel')");
    // The millisecond suffix makes the address unique, so Recebidas counts only the mail sent by
    // this run.
    const QString destino = QString("gerencia-%1@hotel.com").arg(QDateTime::currentMSecsSinceEpoch());
    Executar("UPDATE cfgsorteio SET cst_emailResponsavel = '" + destino + "'");
    Sorteio(4, "2025-06-10 18:00:00", 1, true);
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_EQ(Estado(4).first, 1);
    const QList<QJsonObject> recebidas = smtp->Recebidas(destino);
    ASSERT_EQ(recebidas.size(), 1);
    QString assunto;
    // Header names are compared case-insensitively when picking out the subject.
    for (const QJsonValue& par : recebidas[0].value("cabecalhos").toArray())
        if (par[0].toString().compare("Subject", Qt::CaseInsensitive) == 0)
            assunto = par[1].toString();
    EXPECT_EQ(assunto, "Ganhador do Sorteio Automático Nº 4");
    const QString html = recebidas[0].value("partes").toArray().at(0).toObject().value("texto").toString();
    EXPECT_TRUE(html.contains("Segue os dados do ganhador:")) << html.toStdString();
}

namespace {
const QString kOcupado = "O sorteio nº 4 está sendo realizado ou alterado em outro computador.\r"
                         "Aguarde alguns instantes e tente novamente.";

// What another window, opened before the draw changed, may still ask of it.
struct CasoObsoleto {
    const char* nome;
    // The cancel and prize commands return nothing, so their lambdas return false to fit the
    // EXPECT_FALSE the loop applies to every command.
    std::function<bool(TCmdSorteio&)> comando;
    // Null for the prize command: on a draw that has been run and has a winner, marking the prize
    // handed over is not refused.
    const char* recusaRealizado;
    const char* recusaCancelado;
};

const CasoObsoleto kObsoletos[] = {
    {"cancel", [](TCmdSorteio& c) { c.CancelarSorteio(4); return false; },
     "O sorteio nº 4 não pode ser cancelado: ele já foi realizado.",
     "O sorteio nº 4 não pode ser cancelado: ele foi cancelado."},
    {"edit",
     [](TCmdSorteio& c) { return c.EditarSorteio(4, 0, 1, 6, 2025, QDateTime(kHoje, QTime(23, 59, 59)), false); },
     "O sorteio nº 4 não pode ser alterado: ele já foi realizado.",
     "O sorteio nº 4 não pode ser alterado: ele foi cancelado."},
    {"delete",
     [](TCmdSorteio& c) {
         // The delete case loads draw 4 in a transaction of its own before handing the record to
         // ExcluirSorteio.
         TTransacaoPropria t(Dm().GetTransaction());
         TQueryEmprestada q(Dm().GetQuery(t.get()));
         TSorteio sorteio(4, q.get());
         sorteio.Carregar();
         return c.ExcluirSorteio(sorteio);
     },
     "O sorteio nº 4 não pode ser excluído: ele já foi realizado.",
     "O sorteio nº 4 não pode ser excluído: ele foi cancelado."},
    {"prize", [](TCmdSorteio& c) { c.RetirarPremio(4); return false; }, nullptr,
     "O prêmio do sorteio nº 4 não pode ser marcado como retirado: o sorteio foi cancelado."},
};
} // namespace

// The list and the edit dialog show a draw as it was when they were filled; by the time
// the operator acts, another desk may have run or cancelled it. Each operation checks the
// committed state under a lock and says why it refuses.
TEST_F(CmdSorteio, OperationsOnADrawThatChangedSinceItWasShownAreRefusedAndSaySo) {
    for (const CasoObsoleto& c : kObsoletos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from draw 4 alone, already run with winner 2.
        Executar("DELETE FROM sorteio");
        Sorteio(4, "2025-06-10 18:00:00", 0, false, 1);
        Executar("UPDATE sorteio SET cps_codgan = 2 WHERE sor_codigo = 4");
        fMsgs.Limpar();
        TCmdSorteio cmd;
        EXPECT_FALSE(c.comando(cmd));
        if (c.recusaRealizado) {
            ASSERT_FALSE(fMsgs.Pedidos().isEmpty());
            EXPECT_EQ(fMsgs.Pedidos().back().Texto, QString::fromUtf8(c.recusaRealizado));
        }
        EXPECT_EQ(Estado(4), std::make_pair(1, 2)) << "the run draw keeps its winner and its status";
        // The same draw is then marked cancelled without a winner, and the same command must be
        // refused with the cancelled wording.
        Executar("UPDATE sorteio SET sor_status = 2, cps_codgan = NULL WHERE sor_codigo = 4");
        fMsgs.Limpar();
        EXPECT_FALSE(c.comando(cmd));
        ASSERT_FALSE(fMsgs.Pedidos().isEmpty());
        EXPECT_EQ(fMsgs.Pedidos().back().Texto, QString::fromUtf8(c.recusaCancelado));
        EXPECT_EQ(Estado(4), std::make_pair(2, 0));
    }
    // Draw 5 was run but has no winner, so marking its prize handed over is refused with its own
    // reason.
    Sorteio(5, "2025-06-10 18:00:00", 0, false, 1);
    TCmdSorteio().RetirarPremio(5);
    EXPECT_EQ(fMsgs.Pedidos().back().Texto,
              "O prêmio do sorteio nº 5 não pode ser marcado como retirado: o sorteio não teve ganhador.");
}

// While the coupon window of a manual draw is open at one desk, the draw is held: running
// it again, cancelling, changing or deleting it elsewhere is refused at once, with a word
// to the desk; the draw server passes it over in silence.
TEST_F(CmdSorteio, ADrawHeldByAnotherDeskIsRefusedWithAMessage) {
    // Draw 4 is overdue and manual, so running it asks first and then opens the coupon window.
    // Draw 6 is automatic and due today, for the draw server part.
    Sorteio(4, "2025-06-09 18:00:00", 0, false);
    Sorteio(6, "2025-06-10 12:00:00", 0, true);
    QStringList recusas;
    // While this coupon window is open, it tries to run, cancel and edit draw 4 from other
    // commands. It collects the messages those raise, then chooses coupon 3.
    TCmdSorteio::SetJanelaCupom([&](TSorteio& s) {
        const qsizetype antes = fMsgs.Pedidos().size();
        TCmdSorteio().RealizarSorteio(4);
        TCmdSorteio().CancelarSorteio(4);
        TCmdSorteio().EditarSorteio(4, 0, 1, 6, 2025, QDateTime(kHoje, QTime(23, 59, 59)), true);
        for (qsizetype i = antes; i < fMsgs.Pedidos().size(); ++i)
            recusas << fMsgs.Pedidos()[i].Texto;
        return s.SorteioManual(3);
    });
    for (const int resposta : {TMsgs::Sim, TMsgs::Sim}) // the run's confirmation, then the cancel's
        fMsgs.Responder(resposta);
    // "7 - ANA" is what the draw's record keeps as ata_usuario.
    TCmdSorteio().RealizarSorteio(4, "7 - ANA");
    // Cancel still asks its question before it meets the held draw, so its refusal comes after
    // "Deseja cancelar...". Running again and editing are refused at once.
    EXPECT_EQ(recusas, (QStringList{kOcupado, "Deseja cancelar o sorteio selecionado?", kOcupado, kOcupado}));
    EXPECT_EQ(Estado(4), std::make_pair(1, 3)) << "one run, the one confirmed at the window";
    TAtaSorteio ata(nullptr);
    ASSERT_TRUE(ata.Localizar(4));
    EXPECT_EQ(ata.ata_usuario, "7 - ANA");
    EXPECT_EQ(ata.cps_codgan, 3);

    // The draw server meets a held draw: nothing is shown, the draw waits for a later tick.
    TTransacaoPropria outra(Dm().GetTransaction());
    TQueryEmprestada trava(Dm().GetQuery(outra.get()));
    // A second transaction locks draw 6's row, standing for another desk holding it.
    trava->SQL() << "SELECT sor_status FROM sorteio WHERE sor_codigo = 6 WITH LOCK";
    trava->Open();
    fMsgs.Limpar();
    TCmdSorteio().RealizarSorteioAuto();
    EXPECT_TRUE(fMsgs.Pedidos().isEmpty());
    // Rolling back releases the lock; draw 6 was passed over, so it is still not run.
    outra->Rollback();
    EXPECT_EQ(Estado(6).first, 0);
}
