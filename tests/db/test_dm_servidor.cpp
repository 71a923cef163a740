/*
 * Runs the data module against a live Firebird server on loopback to cover the login paths. These
 * are a refused password on a plain connection and on the service manager, the application user,
 * the former user taking over when it owns the tables, staying connected when neither user owns
 * them, and the credential service asked only as a last resort. The fixture writes KVEX.INI into a
 * scratch program folder, pointing at a database created on the server. It then makes each of the
 * two users exist or not before a TDm is built, which decides which logins the server accepts.
 */
#include "PastaTeste.h"
#include "ServidorCredenciais.h"
#include "ServidorTeste.h"
#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TCrypt.h"
#include "db/TDm.h"
#include "db/TServico.h"

#include <gtest/gtest.h>

// Everything here goes through the test Firebird server on loopback: refused credentials,
// the service manager, the owner test and the credential service only exist there.
namespace {
// Only this fragment of the server's refusal is checked, with contains, not the whole message.
const QString kRecusa = "Your user name and password are not defined";

class DmServidor : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops every test of the suite at once when the server is absent, instead of failing
        // later inside a connection.
        ASSERT_TRUE(ServidorTeste::Disponivel()) << "the Firebird server fixture is not running";
        TCaminho::FixarPrograma(fPasta.Caminho());
        TCaminho::FixarSistema(fPasta.Arquivo("sistema"));
    }
    void TearDown() override {
        TCaminho::FixarPrograma({});
        TCaminho::FixarSistema({});
    }
    // KVEX.INI pointing at a database on the server.
    void Configurar(const QString& pBanco, int pPortaServico = 0) {
        // %1 is the server's database folder, given a trailing slash here, %2 the file name, %3
        // the credential service port and %4 the host; port 0 stands for no service.
        fPasta.Escrever("KVEX.INI", QString("[BD]\r\nNOMSER=%4\r\nCAMBD=%1/\r\nNOMEBANCO=%2\r\n"
                                           "[SERV_TCP]\r\nSERV=127.0.0.1\r\nPORTA=%3\r\n")
                                        .arg(ServidorTeste::PastaBancos(), pBanco)
                                        .arg(pPortaServico)
                                        .arg(ServidorTeste::Host())
                                        .toUtf8());
        // Kept so that Usuarios creates and drops users on the same database the settings name.
        fCaminhoBanco = ServidorTeste::PastaBancos() + "/" + pBanco;
    }
    // Each flag makes its user exist with its known password or removes it.
    void Usuarios(bool pAplicacao, bool pAntigo) {
        const auto ajustar = [&](bool pCriar, const QString& pUsuario, const QString& pSenha) {
            if (pCriar)
                ServidorTeste::CriarUsuario(fCaminhoBanco, pUsuario, pSenha);
            else
                ServidorTeste::ApagarUsuario(fCaminhoBanco, pUsuario);
        };
        ajustar(pAplicacao, TCredenciais::UsuarioAplicacao(), TCredenciais::SenhaAplicacao());
        ajustar(pAntigo, TCredenciais::UsuarioAntigo(), TCredenciais::SenhaAntiga());
    }
    PastaTeste fPasta;
    QString fCaminhoBanco;
};
} // namespace

TEST_F(DmServidor, RefusedCredentialsCarryTheServersOwnMessage) {
    Configurar(ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao()));
    Usuarios(true, false);
    TConexao c;
    c.SetDatabaseName(ServidorTeste::Host() + ":" + fCaminhoBanco);
    c.Params() << "user_name=" + TCredenciais::UsuarioAplicacao() << "password=errada";
    try {
        c.Open();
        FAIL() << "a wrong password was accepted";
    } catch (const EBancoDados& e) {
        // The exception keeps the server's own text and SQLSTATE 28000 instead of a generic
        // message.
        EXPECT_TRUE(e.Mensagem().contains(kRecusa)) << e.Mensagem().toStdString();
        EXPECT_EQ(e.SqlState(), "28000");
    }
    TServico servico;
    servico.SetProtocolo(TServico::TProtocolo::TCP);
    servico.SetServerName(ServidorTeste::Host());
    servico.Params() << "user_name=" + TCredenciais::UsuarioAplicacao() << "password=" + TCredenciais::SenhaAplicacao();
    // The service manager is attached by server name alone, with no database path, and the right
    // password must make it active.
    EXPECT_NO_THROW(servico.Attach());
    EXPECT_TRUE(servico.Active());
    // The list is replaced rather than appended to, so the wrong password is the only one sent.
    servico.Params() = QStringList{"user_name=" + TCredenciais::UsuarioAplicacao(), "password=errada"};
    try {
        servico.Attach();
        FAIL() << "the service manager accepted a wrong password";
    } catch (const EBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(kRecusa)) << e.Mensagem().toStdString();
    }
}

TEST_F(DmServidor, ConnectsByHostAndPathAsTheApplicationUser) {
    Configurar(ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao()));
    Usuarios(true, false);
    TDm dm;
    ASSERT_TRUE(dm.ConectarBancoKVEX());
    // The database name is built as host:path from NOMSER, CAMBD and NOMEBANCO.
    EXPECT_EQ(dm.BD()->DatabaseName(), ServidorTeste::Host() + ":" + fCaminhoBanco);
    EXPECT_EQ(dm.Usuario(), TCredenciais::UsuarioAplicacao());
    EXPECT_TRUE(dm.ProprietarioOk());
    EXPECT_TRUE(TDm::VerificarBancoConectado());
}

TEST_F(DmServidor, FormerUserTakesOverWhenTheApplicationUserDoesNotOwnTheTables) {
    Configurar(ServidorTeste::CriarBanco(TCredenciais::UsuarioAntigo()));
    Usuarios(true, true);
    TDm dm;
    // The tables belong to the former user, so even with the application user present, the module
    // ends up logged in as the former one.
    ASSERT_TRUE(dm.ConectarBancoKVEX());
    EXPECT_EQ(dm.Usuario(), TCredenciais::UsuarioAntigo());
    EXPECT_TRUE(dm.ProprietarioOk());
}

TEST_F(DmServidor, StaysConnectedWithProprietarioOkFalseWhenNeitherUserOwnsTheTables) {
    Configurar(ServidorTeste::CriarBanco("OUTRO_DONO"));
    Usuarios(true, true);
    TDm dm;
    ASSERT_TRUE(dm.ConectarBancoKVEX());
    // The login ends as the former user, and the module stays connected although ProprietarioOk is
    // false.
    EXPECT_EQ(dm.Usuario(), TCredenciais::UsuarioAntigo());
    EXPECT_FALSE(dm.ProprietarioOk());
    EXPECT_TRUE(dm.BD()->Connected());
}

TEST_F(DmServidor, CredentialServiceIsAskedOnlyAfterTheFormerPairWasRefused) {
    // The service hands out the application user with its real password.
    ServidorCredenciais servico(ServidorCredenciais::Modo::Responde, "\r\n",
                                TCrypt::Encrypt(TCredenciais::UsuarioAplicacao()),
                                TCrypt::Encrypt(TCredenciais::SenhaAplicacao()));
    // The service port goes into the settings, so the module knows where to ask.
    Configurar(ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao()), servico.Porta());
    Usuarios(true, true);
    {
        TDm dm;
        dm.SetSenha("senha-antiga-da-instalacao");
        // Both users exist, so the login succeeds as the former user and the service receives no
        // connection.
        ASSERT_TRUE(dm.ConectarBanco(dm.NomeBanco(), true));
        EXPECT_EQ(dm.Usuario(), TCredenciais::UsuarioAntigo());
        EXPECT_EQ(servico.Conexoes(), 0) << "the former pair works: the service must not be asked";
    }
    // Removing the former user makes its pair fail, which is what sends the module to the
    // credential service.
    Usuarios(true, false);
    TDm dm;
    dm.SetSenha("senha-antiga-da-instalacao");
    ASSERT_TRUE(dm.ConectarBanco(dm.NomeBanco(), true));
    // Exactly one service connection is made, and the user and password it handed out, encrypted
    // with TCrypt, are the ones now in use.
    EXPECT_EQ(servico.Conexoes(), 1);
    EXPECT_EQ(dm.Usuario(), TCredenciais::UsuarioAplicacao());
    EXPECT_EQ(dm.Senha(), TCredenciais::SenhaAplicacao());
    EXPECT_TRUE(dm.BD()->Connected());
}

TEST_F(DmServidor, EverythingRefusedAndNoServiceFailsQuietly) {
    Configurar(ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao()));
    Usuarios(false, false);
    TDm dm;
    // With no user accepted and service port 0, the call returns false without throwing.
    EXPECT_FALSE(dm.ConectarBancoKVEX());
    EXPECT_FALSE(dm.BD()->Connected());
    // Users live on the server, not in the test's folder, so the application user is put back
    // before leaving.
    Usuarios(true, false);
}
