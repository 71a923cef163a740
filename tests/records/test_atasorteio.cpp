/*
 * Checks that a draw run through TSorteio writes one TAtaSorteio record in the same transaction.
 * The record holds the number of candidate coupons, a SHA-256 over their codes in ascending order,
 * the chosen index and winner, who ran the draw, the random source and a sequence number. The
 * fixture adds a prize, a guest and four coupons, three on the draw's day. Realizar runs one step
 * on a TSorteio inside its own committed transaction, and Ata loads the record of a draw. Other
 * tests check that a rollback leaves nothing and that neither the database nor the class lets a
 * record change.
 */
#include "RegistrosTeste.h"
#include "db/EBancoDados.h"
#include "records/ESorteioRecusado.h"
#include "records/TAtaSorteio.h"
#include "records/TSorteio.h"
#include "records/TTabelasSorteio.h"
#include "util/TApi.h"

#include <QCryptographicHash>

namespace {
// The draws' scheduled moment; its day is the day of three of the four coupons.
const QDateTime kMarcada{QDate(2024, 3, 5), QTime(23, 59, 59)};

// Lower-case hex digest, the same form the record's ata_hash is compared in.
QString Sha256(const QByteArray& pTexto) {
    return QString::fromLatin1(QCryptographicHash::hash(pTexto, QCryptographicHash::Sha256).toHex());
}

// Coupons of 5 March 2024 inserted out of order (30, 7, 12) and one of another day; the
// record's hash is over the numbers in ascending order.
class AtaSorteio : public RegistrosTeste {
protected:
    void SetUp() override {
        // The base SetUp fixes the clock and creates the database first.
        RegistrosTeste::SetUp();
        InserirPremio(1);
        // Every coupon below points at this row through psh_codigo 1 and esa_codigo 10.
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 10, '2024-12-31')");
        for (const char* c : {"30, '2024-03-05', 'Ana'", "7, '2024-03-05', 'Bia'", "12, '2024-03-05', 'Caio'",
                              "40, '2024-03-06', 'Davi'"})
            Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, psh_codigo, esa_codigo) "
                             "VALUES (%1, 1, 10)")
                         .arg(c));
    }
    // Runs pPasso on a draw of 5 March in a transaction of its own and commits.
    void Realizar(int pCodigo, bool pAutomatico, const std::function<void(TSorteio&)>& pPasso) {
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        {
            // The query is scoped so it is destroyed before the commit.
            std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
            TSorteio s(pCodigo, TSorteio::tpDiario, 1, 0, kMarcada, pAutomatico, q.get());
            pPasso(s);
        }
        // The commit makes the record visible to Confirmado's separate transaction.
        t->Commit();
    }
    std::unique_ptr<TAtaSorteio> Ata(int pCodigo) {
        auto ata = std::make_unique<TAtaSorteio>(nullptr);
        // EXPECT rather than ASSERT, so the object is returned even when nothing was found.
        EXPECT_TRUE(ata->Localizar(pCodigo)) << "no record of draw " << pCodigo;
        return ata;
    }
};
} // namespace

TEST_F(AtaSorteio, AnAutomaticRunWritesOneRecordThatTellsHowTheWinnerWasChosen) {
    EXPECT_FALSE(TAtaSorteio(nullptr).Localizar(50)) << "no record table yet";
    int vencedor = 0;
    Realizar(50, true, [&](TSorteio& s) { vencedor = s.SorteioAutomatico(); });
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM atasorteio").toInt(), 1);
    const auto dono = Ata(50);
    const TAtaSorteio& ata = *dono;
    const std::vector<int> ordenados{7, 12, 30};
    EXPECT_EQ(ata.ata_candidatos, 3);
    // The codes sorted ascending, each followed by a newline: 7, then 12, then 30.
    EXPECT_EQ(ata.ata_hash, Sha256("7\n12\n30\n"));
    ASSERT_GE(ata.ata_indice, 0);
    ASSERT_LT(ata.ata_indice, 3);
    // The stored index points into that ascending list at the winner.
    EXPECT_EQ(ordenados[size_t(ata.ata_indice)], vencedor);
    EXPECT_EQ(ata.cps_codgan, vencedor);
    EXPECT_EQ(ata.ata_ganhador, Valor(QString("SELECT cps_nome FROM cupomsorteio WHERE cps_codigo = %1").arg(vencedor)));
    EXPECT_TRUE(ata.ata_automatico);
    EXPECT_EQ(ata.ata_tipo, TSorteio::tpDiario);
    EXPECT_EQ(ata.ata_dia, kMarcada.date());
    EXPECT_EQ(ata.ata_dataprevista, kMarcada) << "the date scheduled before the run";
    EXPECT_TRUE(ata.ata_momento.isValid());
    EXPECT_NE(ata.ata_momento, kAgora) << "the moment comes from the server's clock, not the program's";
    EXPECT_EQ(ata.ata_computador, TApi::NomeComputador());
    EXPECT_EQ(ata.ata_usuario, "automático");
    EXPECT_TRUE(ata.ata_fonte.contains("getrandom")) << ata.ata_fonte.toStdString();
    // The first record gets sequence number 1.
    EXPECT_EQ(ata.ata_ordem, 1);
    EXPECT_TRUE(ata.Texto().contains(ata.ata_hash));
}

TEST_F(AtaSorteio, RunsWithoutCandidatesAndByHandAreRecordedToo) {
    Realizar(51, true, [](TSorteio& s) {
        // Moving the draw to a day with no coupons gives no candidates, a winner code of 0 and the
        // hash of empty input.
        s.SetData(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        EXPECT_EQ(s.SorteioAutomatico(), 0);
    });
    const auto vazia = Ata(51);
    EXPECT_EQ(vazia->ata_candidatos, 0);
    EXPECT_EQ(vazia->ata_hash, Sha256(""));
    EXPECT_EQ(vazia->cps_codgan, 0);
    EXPECT_EQ(vazia->ata_ganhador, QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS"));
    EXPECT_EQ(vazia->ata_dia, QDate(2024, 1, 1));

    Realizar(52, false, [](TSorteio& s) {
        s.SetUsuarioExecucao("3 - MARIA");
        // A manual draw names coupon 12, which exists on the draw's day, so it is valid and wins.
        EXPECT_TRUE(s.SorteioManual(12));
    });
    const auto manual = Ata(52);
    EXPECT_FALSE(manual->ata_automatico);
    EXPECT_EQ(manual->ata_cupomdigitado, 12);
    EXPECT_TRUE(manual->ata_cupomvalido);
    EXPECT_EQ(manual->cps_codgan, 12);
    EXPECT_EQ(manual->ata_ganhador, "Caio");
    EXPECT_EQ(manual->ata_usuario, "3 - MARIA");
    // Second record, so the sequence number is 2.
    EXPECT_EQ(manual->ata_ordem, 2);
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM atasorteio").toInt(), 2);
}

// A run rolled back leaves no record: the record shares the run's transaction.
TEST_F(AtaSorteio, ARunRolledBackLeavesNoRecord) {
    std::unique_ptr<TTransacao> t(Dm().GetTransaction());
    {
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        TSorteio s(53, TSorteio::tpDiario, 1, 0, kMarcada, true, q.get());
        s.SorteioAutomatico();
    }
    t->Rollback();
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM atasorteio").toInt(), 0);
    // The draw's own row is gone too.
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM sorteio").toInt(), 0);
}

TEST_F(AtaSorteio, ARecordCannotBeChangedOrDeleted) {
    Realizar(50, true, [](TSorteio& s) { s.SorteioAutomatico(); });
    for (const char* sql : {"UPDATE atasorteio SET cps_codgan = NULL", "UPDATE atasorteio SET ata_hash = 'x'",
                            "DELETE FROM atasorteio"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(Executar(sql), EBancoDados) << "the database itself refuses it";
    }
    const auto ata = Ata(50);
    const QString hash = ata->ata_hash;
    // The class itself refuses to edit or delete a stored record.
    EXPECT_THROW(ata->Editar(), ESorteioRecusado);
    EXPECT_THROW(ata->Excluir(), ESorteioRecusado);
    TAtaSorteio outra(50, nullptr);
    // A second record for the same draw is refused by the database.
    EXPECT_THROW(outra.Editar(), EBancoDados) << "one record per draw";
    // The refused attempts went through the default transaction, which is rolled back here.
    Dm().Trans1()->Rollback();
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM atasorteio").toInt(), 1);
    TTabelasSorteio::Garantir(*Dm().BD());
    EXPECT_EQ(Ata(50)->ata_hash, hash) << "making the tables again changes nothing";
}
