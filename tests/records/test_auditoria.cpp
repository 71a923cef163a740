/*
 * Tests the draw audit check against a throwaway database. The fixture points the program, system
 * and data paths at the test folder, connects, and seeds one prize, one occupancy and six coupons.
 * It then runs two automatic draws that take winners from the same coupons. Tests either call
 * Verificar in a fresh transaction or run the external tool; for the tool, the fixture drops its
 * own connection and reconnects afterwards. They check that an untouched database matches its
 * records. They also check that a deleted candidate or a coupon recorded as winning twice is
 * reported.
 */
#include "BancoTeste.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TAuditoriaSorteio.h"
#include "records/TSorteio.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

// The checker rebuilds a run draw's candidates from the database as it stands and holds
// them against the record; the command-line tool says the same with its exit status.
namespace {
class Auditoria : public ::testing::Test {
protected:
    void SetUp() override {
        TCaminho::FixarPrograma(fBanco.Pasta());
        TCaminho::FixarSistema(fBanco.Pasta() + "/sistema");
        TCaminho::FixarDados(fBanco.Pasta());
        Conectar();
        for (const char* sql : {"INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'TV')",
                                "INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 1, '2024-12-31')"})
            Executar(sql);
        // The date's last digit comes from the second argument: coupons 1 to 4 get '2024-03-05'
        // and coupons 5 and 6 get '2024-03-06'.
        for (int c = 1; c <= 6; ++c)
            Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, psh_codigo, esa_codigo) "
                             "VALUES (%1, '2024-03-0%2', 'HOSPEDE %1', 1, 1)")
                         .arg(c)
                         .arg(c <= 4 ? 5 : 6));
        // Draw 50 (5 March) and, after it, draw 51 (the whole month) take winners from the
        // same coupons: the check of 50 must not count 51's winner out of 50's list.
        Realizar(50, TSorteio::tpDiario);
        Realizar(51, TSorteio::tpMensal);
    }
    // The paths are reset to empty so that later suites do not inherit this test folder.
    void TearDown() override {
        fDm.reset();
        TCaminho::FixarPrograma({});
        TCaminho::FixarSistema({});
        TCaminho::FixarDados({});
    }
    void Conectar() {
        fDm = std::make_unique<TDm>();
        ASSERT_TRUE(fDm->ConectarBancoKVEX());
    }
    // Each statement runs in its own transaction and is committed at once, so the tool process can
    // see it. The inner block destroys the query before Commit is called.
    void Executar(const QString& pSql) {
        std::unique_ptr<TTransacao> t(fDm->GetTransaction());
        {
            std::unique_ptr<TQuery> q(fDm->GetQuery(t.get()));
            q->SQL() << pSql;
            q->ExecSQL();
        }
        t->Commit();
    }
    // Both draws use the same cutoff of 5 March 23:59:59 and differ only in code and type.
    // SorteioAutomatico must return a positive value, and the commit makes the result visible to
    // Verificar and to the tool.
    void Realizar(int pCodigo, int pTipo) {
        std::unique_ptr<TTransacao> t(fDm->GetTransaction());
        {
            std::unique_ptr<TQuery> q(fDm->GetQuery(t.get()));
            TSorteio s(pCodigo, pTipo, 1, 0, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)), true, q.get());
            ASSERT_GT(s.SorteioAutomatico(), 0);
        }
        t->Commit();
    }
    // The transaction is never committed; it and its query are destroyed after the result has been
    // copied out.
    TAuditoriaSorteio::TResultado Verificar(int pCodigo) {
        std::unique_ptr<TTransacao> t(fDm->GetTransaction());
        std::unique_ptr<TQuery> q(fDm->GetQuery(t.get()));
        return TAuditoriaSorteio::Verificar(*q, pCodigo);
    }
    // cps_codgan holds the code of the coupon recorded as the draw's winner.
    int Ganhador(int pCodigo) {
        return fDm->GetCod(QString("SELECT cps_codgan FROM sorteio WHERE sor_codigo = %1").arg(pCodigo)).toInt();
    }
    // The tool, as support runs it; the embedded engine lets one process open the file,
    // so the test lets go of it meanwhile.
    std::pair<int, QString> Ferramenta(int pCodigo) {
        fDm.reset();
        QProcess p;
        p.start(KVEX_AUDITORIA, {"--pasta", fBanco.Pasta(), QString::number(pCodigo)});
        // The wait is capped at 60000 ms. A timeout is recorded as a failure, but the exit code
        // and output are still read.
        EXPECT_TRUE(p.waitForFinished(60000));
        Conectar();
        // Output is decoded as UTF-8 so that "NÃO CONFERE" compares correctly.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    }
    BancoTeste fBanco;
    std::unique_ptr<TDm> fDm;
};
} // namespace

TEST_F(Auditoria, AnUntouchedDatabaseMatchesItsRecordsAndTheToolSaysSo) {
    for (const int sorteio : {50, 51}) {
        const TAuditoriaSorteio::TResultado r = Verificar(sorteio);
        EXPECT_TRUE(r.confere) << r.linhas.join('\n').toStdString();
    }
    const auto [status, saida] = Ferramenta(50);
    EXPECT_EQ(status, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("CONFERE")) << saida.toStdString();
    EXPECT_EQ(Ferramenta(999).first, 1) << "a draw without a record";
}

TEST_F(Auditoria, ADeletedCandidateOrACouponThatWonTwiceIsReported) {
    // Takes the lowest coupon code that won neither draw. For example, if draw 50 won coupon 1 and
    // draw 51 won coupon 2, then 3 is deleted. The winners stay in place, and only the candidate
    // list changes.
    int apagado = 1;
    while (apagado == Ganhador(50) || apagado == Ganhador(51))
        ++apagado;
    Executar(QString("DELETE FROM cupomsorteio WHERE cps_codigo = %1").arg(apagado));
    const TAuditoriaSorteio::TResultado r = Verificar(50);
    EXPECT_FALSE(r.confere);
    EXPECT_TRUE(r.linhas.join('\n').contains("FALHA SHA-256")) << r.linhas.join('\n').toStdString();
    const auto [status, saida] = Ferramenta(50);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(saida.contains("NÃO CONFERE")) << saida.toStdString();

    // Draw 52 records draw 51's winner a second time, which is the double-win case the check must
    // name.
    Executar(QString("INSERT INTO sorteio (sor_codigo, pre_codigo, sor_status, cps_codgan) VALUES (52, 1, 1, %1)")
                 .arg(Ganhador(51)));
    const TAuditoriaSorteio::TResultado duplo = Verificar(51);
    EXPECT_FALSE(duplo.confere);
    EXPECT_TRUE(duplo.linhas.join('\n').contains(QString("O cupom %1 ganhou 2 sorteios.").arg(Ganhador(51))))
        << duplo.linhas.join('\n').toStdString();
}
