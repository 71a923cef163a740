/*
 * Tests TQuery and TTransacao on a database file from BancoTeste, opened through TConexao as the
 * application user with a UTF8 connection charset. Portuguese text must round-trip through the
 * columns, and text the charset cannot hold must be refused. Further tests cover row navigation
 * and counting, the conversion of dates, times, numbers, nulls and blobs, how each transaction
 * sees rows, and what the server error exception carries.
 */
#include "BancoTeste.h"
#include "db/EBancoDados.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
class QueryTeste : public ::testing::Test {
protected:
    void SetUp() override {
        fConexao.SetDatabaseName(fBanco.Arquivo());
        // lc_ctype=UTF8 has the client exchange text with the server as UTF-8, which leaves
        // conversion to the column charset to the server.
        fConexao.Params() << "user_name=" + TCredenciais::UsuarioAplicacao() << "password=x"
                          << "lc_ctype=UTF8";
        fConexao.Open();
    }
    void Executar(const QString& pSql) {
        // A throwaway query with no transaction of its own, used only to insert setup rows.
        TQuery q(&fConexao, nullptr);
        q.SQL() << pSql;
        q.ExecSQL();
    }
    BancoTeste fBanco;
    TConexao fConexao;
};
} // namespace

TEST_F(QueryTeste, PortugueseTextRoundTripsThroughWin1252Columns) {
    const QString nome = QStringLiteral("JOÃO D'ÁVILA Conceição ºª àéîõü Ÿ €");
    TQuery q(&fConexao, nullptr);
    q.SQL() << "INSERT INTO pessoa (pes_codigo, pes_nome) VALUES (1, :nome)";
    q.ParamByName("nome") = nome;
    q.ExecSQL();
    q.SQL() = QStringList{"SELECT pes_nome, pes_email, cid_codigo FROM pessoa WHERE pes_codigo = 1"};
    q.Open();
    EXPECT_EQ(q.FieldByName("pes_nome").AsString(), nome);
    // Field names match regardless of case.
    EXPECT_TRUE(q.FieldByName("PES_EMAIL").IsNull());
    // Null text reads as empty, and a null integer reads as 0.
    EXPECT_EQ(q.FieldByName("pes_email").AsString(), "");
    EXPECT_EQ(q.FieldByName("cid_codigo").AsInteger(), 0);
    // An unknown field name throws instead of giving an empty field.
    EXPECT_THROW(q.FieldByName("nao_existe"), EBancoDados);
}

TEST_F(QueryTeste, TextOutsideWin1252IsRefusedNotMangled) {
    TQuery q(&fConexao, nullptr);
    q.SQL() << "INSERT INTO pessoa (pes_codigo, pes_nome) VALUES (2, :nome)";
    q.ParamByName("nome") = QStringLiteral("Влади́мир");
    // Text the column charset can't hold makes ExecSQL throw instead of storing substitute
    // characters.
    EXPECT_THROW(q.ExecSQL(), EBancoDados);
}

TEST_F(QueryTeste, WalksFetchesAllAndCountsRows) {
    for (int i = 1; i <= 5; ++i)
        Executar(QString("INSERT INTO apto (apt_codigo, apt_numero) VALUES (%1, '%2')").arg(i).arg(100 + i));
    TQuery q(&fConexao, nullptr);
    q.SQL() << "SELECT apt_codigo, apt_numero FROM apto" << "ORDER BY apt_codigo";
    q.Open();
    EXPECT_FALSE(q.Eof());
    // Right after Open only one row has been fetched, so RecordCount is 1 until FetchAll brings in
    // all 5.
    EXPECT_EQ(q.RecordCount(), 1);
    q.FetchAll();
    EXPECT_EQ(q.RecordCount(), 5);
    q.First();
    // MoveBy returns how many rows it moved: by 4 from the first row lands on the fifth.
    EXPECT_EQ(q.MoveBy(4), 4);
    EXPECT_EQ(q.Fields(0).AsInteger(), 5);
    EXPECT_EQ(q.FieldByName("apt_numero").AsString(), "105");
    q.Next();
    // Next past the last row sets Eof.
    EXPECT_TRUE(q.Eof());
    q.Close();
    q.SQL() = QStringList{"SELECT apt_codigo FROM apto WHERE apt_codigo < 0"};
    q.Open();
    EXPECT_TRUE(q.Eof());
    // On an empty result the fields still exist; they are null and read 0.
    EXPECT_TRUE(q.Fields(0).IsNull());
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);
}

TEST_F(QueryTeste, DatesTimesNumbersAndNulls) {
    // Date literals are written month first.
    Executar("INSERT INTO peshosp (psh_codigo, psh_datain, psh_horain, psh_dataou) "
             "VALUES (1, '03/15/2025', '14:30:05', '03/18/2025')");
    Executar("INSERT INTO usuario (usu_codigo, usu_desavi) VALUES (1, 12.5)");
    TQuery q(&fConexao, nullptr);
    q.SQL() << "SELECT (psh_datain + psh_horain) dt, psh_dataou - psh_datain qtd, psh_datain + 1 ini,"
            << " psh_horain, (SELECT usu_desavi FROM usuario) des, CAST(NULL AS DATE) nada FROM peshosp";
    q.Open();
    // DATE plus TIME gives a timestamp, DATE minus DATE gives whole days (18 minus 15 is 3), and
    // DATE plus 1 is the next day at midnight.
    EXPECT_EQ(q.FieldByName("dt").AsDateTime(), QDateTime(QDate(2025, 3, 15), QTime(14, 30, 5)));
    EXPECT_EQ(q.FieldByName("qtd").AsInteger(), 3);
    EXPECT_EQ(q.FieldByName("ini").AsDateTime(), QDateTime(QDate(2025, 3, 16), QTime(0, 0)));
    EXPECT_EQ(q.FieldByName("psh_horain").AsTime(), QTime(14, 30, 5));
    EXPECT_DOUBLE_EQ(q.FieldByName("des").AsFloat(), 12.5);
    // A null DATE gives an invalid QDateTime.
    EXPECT_FALSE(q.FieldByName("nada").AsDateTime().isValid());
}

TEST_F(QueryTeste, BlobParameterRoundTripsBytes) {
    QByteArray bytes(200000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    TQuery q(&fConexao, nullptr);
    q.SQL() << "INSERT INTO premio (pre_codigo, pre_imagem) VALUES (1, :preImagem)";
    q.ParamByName("preImagem") = bytes;
    q.ExecSQL();
    q.SQL() = QStringList{"SELECT pre_imagem FROM premio"};
    q.Open();
    EXPECT_EQ(q.Fields(0).AsBytes(), bytes);
}

TEST_F(QueryTeste, CommitRollbackAndQueriesSeeTheirOwnTransaction) {
    TTransacao t(&fConexao);
    TQuery escreve(&fConexao, &t);
    escreve.SQL() << "INSERT INTO apto (apt_codigo) VALUES (9)";
    escreve.ExecSQL();
    TQuery mesma(&fConexao, &t);
    mesma.SQL() << "SELECT COUNT(*) FROM apto";
    mesma.Open();
    // mesma shares t, so it sees the row not yet committed.
    EXPECT_EQ(mesma.Fields(0).AsInteger(), 1);
    TQuery outra(&fConexao, nullptr);
    outra.SQL() << "SELECT COUNT(*) FROM apto";
    outra.Open();
    // outra is not on t and does not see t's work.
    EXPECT_EQ(outra.Fields(0).AsInteger(), 0);
    t.Rollback();
    // Rolling back t closes the queries open on it.
    EXPECT_FALSE(mesma.Active());
    escreve.ExecSQL();
    t.Commit();
    outra.Open();
    // After the commit, the row is visible to a query reopened outside t.
    EXPECT_EQ(outra.Fields(0).AsInteger(), 1);
}

TEST_F(QueryTeste, ServerErrorCarriesCodeStateAndMessage) {
    TQuery q(&fConexao, nullptr);
    q.SQL() << "SELECT * FROM tabela_que_nao_existe";
    try {
        q.Open();
        FAIL() << "should have thrown";
    } catch (const EBancoDados& e) {
        // The exception carries the SQLSTATE, a non-zero error code and the server's text naming
        // the table in upper case.
        EXPECT_EQ(e.SqlState(), "42S02");
        EXPECT_NE(e.Codigo(), 0);
        EXPECT_TRUE(e.Mensagem().contains("TABELA_QUE_NAO_EXISTE")) << e.Mensagem().toStdString();
    }
}
