/*
 * Exercises the data module TDm end to end. Each test either takes an already connected module
 * from the DmTeste fixture, or writes a settings file into a scratch folder and builds a TDm over
 * it. The tests check connection state and the lookups of tables, generators and fields. They also
 * cover the single-value reader GetCod, the query and transaction factory, the fall back to the
 * reserve database, and how the settings file fills in the server, path, debug switch and TCP host
 * and port. Path overrides set through TCaminho are process-wide, so each test that sets them
 * clears them again at its end.
 */
#include "DmTeste.h"
#include "PastaTeste.h"
#include "db/TCaminho.h"
#include "db/TConexao.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Dm, ConnectsToTheLocalDatabaseThroughTheEmbeddedEngine) {
    DmTeste t;
    TDm& dm = t.Modulo();
    EXPECT_TRUE(dm.BD()->Connected());
    EXPECT_TRUE(TDm::VerificarBancoConectado());
    EXPECT_TRUE(dm.ProprietarioOk());
    EXPECT_FALSE(TDm::UsandoBancoReserva());
    // With no settings file the database name is a bare path in the fixture's folder, with no host
    // prefix in front of it.
    EXPECT_EQ(dm.GetDataBaseName(), t.Pasta() + "/kvex.fdb");
    EXPECT_EQ(dm.HostServTCP(), "");
    // 6022 is the port the module keeps whenever the settings give no usable number, as the
    // PORTA=abc case below also shows.
    EXPECT_EQ(dm.PortaServTCP(), 6022);
    EXPECT_TRUE(dm.TabelaExiste("cupomsorteio"));
    EXPECT_FALSE(dm.TabelaExiste("nada"));
    EXPECT_TRUE(dm.GeneratorExiste("gen_sorteio"));
    // The column is given in upper case and the table in lower case, and both lookups still
    // succeed.
    EXPECT_TRUE(dm.CampoExiste("cfgsorteio", "CST_SLOGAN"));
    EXPECT_FALSE(dm.CampoExiste("cfgsorteio", "cst_nada"));
}

TEST(Dm, GetCodReadsOneValueNullAsEmptyTextAndDatesAsDateTimes) {
    DmTeste t;
    TDm& dm = t.Modulo();
    EXPECT_EQ(dm.GetCod("SELECT GEN_ID(GEN_CUPOMSORTEIO, 1) FROM rdb$database").toInt(), 1);
    // The first GetCod left the generator at 1, GetValorGerador steps it to 2, and GetGenId with a
    // step of 0 reads that 2 without moving it.
    EXPECT_EQ(dm.GetValorGerador("GEN_CUPOMSORTEIO"), 2);
    EXPECT_EQ(dm.GetGenId("GEN_CUPOMSORTEIO", 0).toInt(), 2);
    const QVariant nulo = dm.GetCod("SELECT CAST(NULL AS INTEGER) FROM rdb$database");
    // A SQL NULL comes back as an empty QString, not as an invalid QVariant, so callers can use
    // toString with no null check.
    EXPECT_EQ(nulo.typeId(), QMetaType::QString);
    EXPECT_TRUE(nulo.toString().isEmpty());
    // No row at all also gives empty text, so a caller cannot tell a missing row from a null
    // column.
    EXPECT_EQ(dm.GetCod("SELECT pes_nome FROM pessoa WHERE pes_codigo = -1").toString(), "");
    const QVariant data = dm.GetCod("SELECT CAST('2025-03-01' AS DATE) FROM rdb$database");
    // DATE values come back as QDateTime at midnight, not as QDate.
    EXPECT_EQ(data.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(data.toDateTime(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
}

TEST(Dm, QueriesFromTheFactoryShareTheDefaultTransaction) {
    DmTeste t;
    TDm& dm = t.Modulo();
    TQuery* a = dm.GetQuery();
    TQuery* b = dm.GetQuery();
    a->SQL() << "INSERT INTO apto (apt_codigo, apt_numero) VALUES (1, '101')";
    a->ExecSQL();
    // b sees a's uncommitted insert because both queries were made without a transaction and so
    // share the module's default one.
    EXPECT_EQ(dm.GetCod(b, "SELECT COUNT(*) FROM apto").toInt(), 1);
    TTransacao* propria = dm.GetTransaction();
    TQuery* c = dm.GetQuery(propria);
    // A query on a transaction of its own does not see that uncommitted row, so its count is 0.
    EXPECT_EQ(dm.GetCod(c, "SELECT COUNT(*) FROM apto").toInt(), 0);
    // Rolling back the shared transaction undoes the insert for a and b alike.
    a->Transaction()->Rollback();
    EXPECT_TRUE(dm.FreeQuery(a));
    EXPECT_TRUE(dm.FreeQuery(b, false, true));
    EXPECT_TRUE(dm.FreeQuery(c));
    EXPECT_TRUE(dm.FreeTransaction(propria));
    EXPECT_TRUE(dm.ExecutarScript("INSERT INTO apto (apt_codigo) VALUES (2)", true));
    // A script on a missing table returns false instead of throwing, and the earlier script's row
    // stays, which is why the count below is 1.
    EXPECT_FALSE(dm.ExecutarScript("INSERT INTO nada VALUES (1)"));
    EXPECT_EQ(dm.GetCod("SELECT COUNT(*) FROM apto").toInt(), 1);
    EXPECT_EQ(TDm::GetParamsTransaction(true), (QStringList{"read_committed", "rec_version", "wait"}));
}

TEST(Dm, FreeQueryWithReconnectFailsAndKeepsTheQueryWhenTheDatabaseIsGone) {
    DmTeste t;
    TDm& dm = t.Modulo();
    TQuery* q = dm.GetQuery();
    dm.BD()->Close();
    QFile::remove(t.Pasta() + "/kvex.fdb");
    // With reconnection asked for and the file deleted, FreeQuery returns false and leaves q
    // alive, so the plain call after it can still free the same pointer.
    EXPECT_FALSE(dm.FreeQuery(q, true));
    EXPECT_TRUE(dm.FreeQuery(q));
}

TEST(Dm, MissingDatabaseFallsBackToQorlAndStaysThere) {
    DmTeste t;
    TDm& dm = t.Modulo();
    dm.BD()->Close();
    // Only the reserve file name qorl.gdb is left, so ConectarBancoKVEX opens it and sets the
    // reserve flag.
    QFile::rename(t.Pasta() + "/kvex.fdb", t.Pasta() + "/qorl.gdb");
    EXPECT_TRUE(dm.ConectarBancoKVEX());
    EXPECT_TRUE(TDm::UsandoBancoReserva());
    EXPECT_EQ(dm.NomeBanco(), "qorl.gdb");
    dm.BD()->Close();
    QFile::copy(t.Pasta() + "/qorl.gdb", t.Pasta() + "/kvex.fdb");
    // Once on the reserve, ConectarBanco keeps using it even though kvex.fdb exists again.
    EXPECT_TRUE(dm.ConectarBanco());
    EXPECT_EQ(dm.NomeBanco(), "qorl.gdb");
    dm.BD()->Close();
    QFile::remove(t.Pasta() + "/qorl.gdb");
    QFile::remove(t.Pasta() + "/kvex.fdb");
    // With both files gone the connection fails and the reserve flag is cleared.
    EXPECT_FALSE(dm.ConectarBanco());
    EXPECT_FALSE(TDm::UsandoBancoReserva());
}

TEST(Dm, SettingsFileGivesServerPathAndDefaults) {
    PastaTeste pasta;
    TCaminho::FixarPrograma(pasta.Caminho());
    TCaminho::FixarSistema(pasta.Arquivo("sistema"));
    // An empty data folder of the test's own: the desk's real one may hold a database.
    TCaminho::FixarDados(pasta.Arquivo("dados"));
    // NOMSER, CAMBD and NOMEBANCO combine into host:path/name, DEBUG=1 sets the debug switch, and
    // PORTA=abc is not a number, so the port stays at its default.
    pasta.Escrever("kvex.ini", "[BD]\r\nNOMSER=dbhost\r\nCAMBD=/dados/hotel\r\nNOMEBANCO=hotel.fdb\r\n"
                               "DEBUG=1\r\n[SERV_TCP]\r\nSERV=10.0.0.9\r\nPORTA=abc\r\n");
    {
        TDm dm;
        EXPECT_EQ(dm.GetArquivoIni(), pasta.Arquivo("kvex.ini"));
        EXPECT_EQ(dm.GetDataBaseName(), "dbhost:/dados/hotel/hotel.fdb");
        EXPECT_TRUE(dm.Debug());
        EXPECT_EQ(dm.HostServTCP(), "10.0.0.9");
        EXPECT_EQ(dm.PortaServTCP(), 6022);
        // Building the module reads the settings but does not connect.
        EXPECT_FALSE(dm.BD()->Connected());
    }
    QFile::remove(pasta.Arquivo("kvex.ini"));
    {
        TDm dm;
        EXPECT_EQ(dm.GetDataBaseName(), TCaminho::Dados() + "kvex.fdb") << "never beside the program";
        EXPECT_FALSE(dm.Debug());
        // The test's data folder is empty, so there is no file to open and the call returns false.
        EXPECT_FALSE(dm.ConectarBancoKVEX());
    }
    // Empty values clear the overrides so that later tests are not bound to this scratch folder.
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
    TCaminho::FixarDados({});
}

TEST(Dm, ServerThatIsDownGivesFalseAtOnce) {
    PastaTeste pasta;
    TCaminho::FixarPrograma(pasta.Caminho());
    TCaminho::FixarSistema(pasta.Arquivo("sistema"));
    // Nobody listens on this port; the credential service has no host, so it is not asked.
    pasta.Escrever("KVEX.INI", "[BD]\r\nNOMSER=127.0.0.1/3059\r\nCAMBD=/dados/\r\nNOMEBANCO=kvex.fdb\r\n");
    {
        TDm dm;
        // NOMSER carries a port after the slash; with nothing listening there, the call returns
        // false instead of throwing.
        EXPECT_FALSE(dm.ConectarBancoKVEX());
        EXPECT_FALSE(dm.BD()->Connected());
        // The static check also reports no connection, since the module's only attempt failed.
        EXPECT_FALSE(TDm::VerificarBancoConectado());
    }
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
}
