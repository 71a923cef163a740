#include "PastaTeste.h"
#include "ServidorTeste.h"
#include "commands/TCmdSorteio.h"
#include "db/TCredenciais.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TRelogio.h"

#include <gtest/gtest.h>
#include <optional>

// A hotel database on the Firebird server owned by the hotel's own login, as the hotel
// product leaves it: the program's login may read and write the hotel's tables but may not
// create tables, and no draw has been run there yet, so the draw's record table is missing.
namespace {

class SorteioSemTabela : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServidorTeste::Disponivel()) << "the Firebird server fixture is not running";
        fBanco = ServidorTeste::PastaBancos() + "/" + ServidorTeste::CriarBanco(QStringLiteral("HOTELDONO"));
        // Neither of the program's logins owns the tables: it connects with the older one.
        // Each may use the hotel's tables and generators, and create nothing.
        const QList<std::pair<QString, QString>> logins{
            {TCredenciais::UsuarioAplicacao(), TCredenciais::SenhaAplicacao()},
            {TCredenciais::UsuarioAntigo(), TCredenciais::SenhaAntiga()}};
        for (const auto& [usuario, senha] : logins) {
            ServidorTeste::CriarUsuario(fBanco, usuario, senha);
            ServidorTeste::ComoSysdba(
                fBanco, QStringLiteral("EXECUTE BLOCK AS DECLARE n VARCHAR(63); BEGIN "
                                       "FOR SELECT TRIM(rdb$relation_name) FROM rdb$relations "
                                       "WHERE COALESCE(rdb$system_flag, 0) = 0 INTO n DO "
                                       "EXECUTE STATEMENT 'GRANT ALL ON \"' || n || '\" TO USER %1'; "
                                       "FOR SELECT TRIM(rdb$generator_name) FROM rdb$generators "
                                       "WHERE COALESCE(rdb$system_flag, 0) = 0 INTO n DO "
                                       "EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR \"' || n || '\" TO USER %1'; END")
                            .arg(usuario));
        }
        // Firebird 3 gives no one that right by default; said here so that no default lets it by.
        ServidorTeste::ComoSysdba(fBanco, QStringLiteral("REVOKE CREATE TABLE FROM PUBLIC"));
        ServidorTeste::ProgramaEm(fPasta, fBanco);
        fDm.emplace();
        ASSERT_TRUE(fDm->ConectarBancoKVEX())
            << (fDm->ErroConexao() ? fDm->ErroConexao()->Mensagem().toStdString() : std::string());
        ASSERT_FALSE(fDm->ProprietarioOk());
        TRelogio::Fixar(QDateTime(QDate(2025, 6, 10), QTime(12, 0)));
        for (const char* sql :
             {"INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel) "
              "VALUES (1, 'Gerência', 'gerencia@hotel.com')",
              "INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')",
              "INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 1, '2025-06-12')",
              "INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, psh_codigo, esa_codigo) "
              "VALUES (1, '2025-06-09', 'ANA', 1, 1)",
              "INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, sor_status, "
              "sor_automatico, sor_pretirado) VALUES (4, '2025-06-09 23:59:59', 6, 2025, 0, 1, 0, 1, 0)"})
            Ler(QString::fromUtf8(sql), true);
    }
    void TearDown() override {
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        ServidorTeste::ProgramaDeVolta();
        TRelogio::Liberar();
    }
    // A statement on a transaction of its own: committed when it writes, else the first
    // field of its first row.
    QString Ler(const QString& pSql, bool pGravar = false) {
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        q->SQL() << pSql;
        QString valor;
        if (pGravar) {
            q->ExecSQL();
        } else {
            q->Open();
            valor = q->Fields(0).AsString();
            q->Close();
        }
        t->Commit();
        return valor;
    }
    QString Estado() { return Ler("SELECT sor_status || '/' || COALESCE(cps_codgan, 0) FROM sorteio WHERE sor_codigo = 4"); }
    QString TabelasDoPrograma() {
        return Ler("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name IN ('ATASORTEIO', 'SORTEIOTRAVA')");
    }

    PastaTeste fPasta;
    QString fBanco;
    std::optional<TDm> fDm;
    TRespondedorRoteiro fMsgs;
};
} // namespace

// The desk is told why, in its words, with the login to grant the right to; the draw stays
// to be run, with no winner, and nothing was made in the database.
TEST_F(SorteioSemTabela, ALoginThatMayNotCreateTheRecordIsToldAndNoDrawIsRun) {
    TCmdSorteio().RealizarSorteio(4);
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto,
              QStringLiteral("O registro dos sorteios (tabela ATASORTEIO) ainda não existe neste banco de dados e o "
                             "usuário \"%1\" não tem permissão para criá-lo.\rPeça ao administrador do banco de "
                             "dados que conceda essa permissão ou que realize o primeiro sorteio com um usuário que "
                             "a tenha. Nenhum sorteio é realizado sem o seu registro.")
                  .arg(Dm().Usuario()));
    EXPECT_EQ(fMsgs.Pedidos()[0].Icone, TMsgs::IconeAviso);
    EXPECT_EQ(Estado(), "0/0");
    EXPECT_EQ(TabelasDoPrograma(), "0");

    // Once the right is granted, as the message asks, the same draw runs.
    ServidorTeste::ComoSysdba(fBanco, QStringLiteral("GRANT CREATE TABLE TO USER %1").arg(Dm().Usuario()));
    ServidorTeste::ComoSysdba(fBanco,
                              QStringLiteral("GRANT CREATE EXCEPTION TO USER %1").arg(Dm().Usuario()));
    // The server reads a login's rights when it connects: the desk starts the program again.
    TConfigSorteio::LiberarDaMemoria();
    fDm.reset();
    fDm.emplace();
    ASSERT_TRUE(fDm->ConectarBancoKVEX());
    fMsgs.Limpar();
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_TRUE(fMsgs.Pedidos().isEmpty()) << fMsgs.Pedidos().value(0).Texto.toStdString();
    EXPECT_EQ(Estado(), "1/1");
    EXPECT_EQ(TabelasDoPrograma(), "2");
}
