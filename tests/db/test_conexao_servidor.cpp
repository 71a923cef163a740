/*
 * Tests how the program copes with a Firebird test server going away, reached through ReleTCP, a
 * relay the test can cut, switch off or freeze in place of the network. SetUp creates a database
 * and the application login, starts the relay in front of the server's port and writes a KVEX.INI
 * that points at the relay, while warnings from TReconexao are captured in fAvisos. Each test
 * connects through Conectar, breaks the relay, and checks the cause given by TCausaBD, that
 * TReconexao marks a reconnection as pending, and that Verificar brings the connection back.
 * CausaConexao reuses this set-up to break things before connecting and checks the message for
 * each cause found at connection time.
 */
#include "PastaTeste.h"
#include "ReleTCP.h"
#include "ServidorTeste.h"
#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TCausaBD.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TReconexao.h"
#include "db/TTransacao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The database server going away under a running program, seen through a relay that
// stands for the network between the desk and the test server: cut (the server
// restarted), switched off (down for a while), frozen (a stopped server or a partition).
namespace {
using TCausa = TCausaBD::TCausa;

class ConexaoServidor : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the external server there is nothing to test, so SetUp stops here.
        ASSERT_TRUE(ServidorTeste::Disponivel()) << "the Firebird server fixture is not running";
        // Both folders point into the temporary folder, so the KVEX.INI written below sits in the
        // test's own place.
        TCaminho::FixarPrograma(fPasta.Caminho());
        TCaminho::FixarSistema(fPasta.Arquivo("sistema"));
        fBanco = ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao());
        fCaminhoBanco = ServidorTeste::PastaBancos() + "/" + fBanco;
        ServidorTeste::CriarUsuario(fCaminhoBanco, TCredenciais::UsuarioAplicacao(), TCredenciais::SenhaAplicacao());
        // The relay gets its own port and forwards to the server; every address the program uses
        // goes through fRele->Porta().
        fRele = std::make_unique<ReleTCP>(ServidorTeste::Porta());
        // NOMSER is host/port of the relay, CAMBD the server's database folder with a trailing
        // slash, NOMEBANCO the file; lines end in CRLF.
        fPasta.Escrever("KVEX.INI", QString("[BD]\r\nNOMSER=127.0.0.1/%1\r\nCAMBD=%2/\r\nNOMEBANCO=%3\r\n")
                                        .arg(fRele->Porta())
                                        .arg(ServidorTeste::PastaBancos(), fBanco)
                                        .toUtf8());
        // The lambda captures this, so TearDown clears it before the fixture goes away.
        TReconexao::SetAviso([this](const QString& pTexto) { fAvisos << pTexto; });
    }
    void TearDown() override {
        TReconexao::SetAviso({});
        // The connection is closed while the relay still exists, and only then is the relay
        // stopped.
        fDm.reset();
        fRele.reset();
        TCaminho::FixarPrograma({});
        TCaminho::FixarSistema({});
    }
    // pTempo is the limit both for connecting and for each command; EXPECT rather than ASSERT is
    // used because the function returns a reference.
    TDm& Conectar(int pTempo = 3) {
        fDm = std::make_unique<TDm>();
        fDm->SetTempoConexao(pTempo);
        fDm->BD()->SetTempoComando(pTempo);
        EXPECT_TRUE(fDm->ConectarBancoKVEX()) << fDm->MotivoFalha().toStdString();
        return *fDm;
    }
    // What a window does: a query on a transaction of its own, kept between two clicks.
    static int Contar(TQuery& pQry) {
        // Closing first lets one query be reused after an open result or after a failure left it
        // half open.
        pQry.Close();
        pQry.SQL() = QStringList{"SELECT COUNT(*) FROM sorteio"};
        pQry.Open();
        const int n = pQry.Fields(0).AsInteger();
        pQry.Close();
        return n;
    }
    // Other exception types pass through; a step that does not throw is recorded as a failure and
    // returns Outra so the caller's comparison also fails.
    static TCausa CausaDe(const std::function<void()>& pPasso) {
        try {
            pPasso();
        } catch (const EBancoDados& e) {
            return TCausaBD::Classificar(e);
        }
        ADD_FAILURE() << "the step did not fail";
        return TCausa::Outra;
    }

    PastaTeste fPasta;
    QString fBanco;
    QString fCaminhoBanco;
    std::unique_ptr<ReleTCP> fRele;
    std::unique_ptr<TDm> fDm;
    QStringList fAvisos;
};
} // namespace

TEST_F(ConexaoServidor, AfterARestartTheNextStepReconnectsAndOpenWindowsKeepWorking) {
    TDm& dm = Conectar();
    // The transaction stays open across the cut, as a window would keep it.
    std::unique_ptr<TTransacao> janela(dm.GetTransaction());
    std::unique_ptr<TQuery> qry(dm.GetQuery(janela.get()));
    EXPECT_EQ(Contar(*qry), 0);
    ASSERT_TRUE(janela->InTransaction());

    fRele->Cortar();
    // The first failure after the cut marks a reconnection as pending.
    EXPECT_EQ(CausaDe([&] { Contar(*qry); }), TCausa::ConexaoPerdida);
    EXPECT_TRUE(TReconexao::Pendente());
    EXPECT_EQ(CausaDe([&] { Contar(*qry); }), TCausa::ConexaoPerdida) << "fails at once, without waiting";
    // The desk is only told once the connection is back, not when it fails.
    EXPECT_TRUE(fAvisos.isEmpty());

    ASSERT_TRUE(TReconexao::Verificar());
    EXPECT_FALSE(TReconexao::Pendente());
    EXPECT_EQ(Contar(*qry), 0) << "the window's own query works on the new connection";
    // A write through the same transaction object, committed after reconnecting, must reach the
    // database.
    std::unique_ptr<TQuery> escrita(dm.GetQuery(janela.get()));
    escrita->SQL() = QStringList{"INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'TV')"};
    escrita->ExecSQL();
    janela->Commit();
    EXPECT_EQ(dm.GetCod("SELECT pre_descricao FROM premio").toString(), "TV");
    ASSERT_EQ(fAvisos.size(), 1) << "the desk is told once";
    EXPECT_TRUE(fAvisos[0].contains(QStringLiteral("foi restabelecida"))) << fAvisos[0].toStdString();
    EXPECT_TRUE(fAvisos[0].contains(fBanco));
    // With nothing pending, Verificar succeeds again without a second warning.
    EXPECT_TRUE(TReconexao::Verificar());
    EXPECT_EQ(fAvisos.size(), 1);
}

TEST_F(ConexaoServidor, WhileTheServerIsDownEachStepTriesAgainAndFailsAtOnce) {
    TDm& dm = Conectar();
    std::unique_ptr<TQuery> qry(dm.GetQuery());
    // Switched off, the relay refuses connections, so each reconnection attempt fails quickly
    // instead of timing out.
    fRele->Desligar();
    EXPECT_EQ(CausaDe([&] { Contar(*qry); }), TCausa::ConexaoPerdida);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(TReconexao::Verificar());
    EXPECT_FALSE(TReconexao::Verificar());
    EXPECT_LT(relogio.elapsed(), 3000) << "a refused connection is not waited for";
    // While a reconnection is pending, any other call fails with the same cause.
    EXPECT_EQ(CausaDe([&] { dm.GetCod("SELECT 1 FROM rdb$database"); }), TCausa::ConexaoPerdida);
    fRele->Ligar();
    EXPECT_TRUE(TReconexao::Verificar());
    EXPECT_EQ(Contar(*qry), 0);
    EXPECT_EQ(fAvisos.size(), 1);
}

TEST_F(ConexaoServidor, AFrozenServerEndsTheCallWithinItsTimeLimitAndTheConnectionComesBack) {
    // A shorter limit keeps the frozen wait brief.
    TDm& dm = Conectar(2);
    std::unique_ptr<TQuery> qry(dm.GetQuery());
    EXPECT_EQ(Contar(*qry), 0);
    // A frozen relay accepts traffic but never answers, so only the time limit ends the call.
    fRele->Congelar();
    QElapsedTimer relogio;
    relogio.start();
    try {
        Contar(*qry);
        FAIL() << "a frozen server answered";
    } catch (const EBancoDados& e) {
        EXPECT_EQ(TCausaBD::Classificar(e), TCausa::TempoEsgotado) << e.Mensagem().toStdString();
        // The message built with the configured database must name the relay's address as the
        // server.
        const QString texto = TCausaBD::Mensagem(e, dm.BancoConfigurado());
        EXPECT_TRUE(texto.contains(QStringLiteral("127.0.0.1/%1").arg(fRele->Porta()))) << texto.toStdString();
    }
    EXPECT_LT(relogio.elapsed(), 30000) << "the wait is bounded by the time limit and its grace";
    EXPECT_TRUE(TReconexao::Pendente());
    fRele->Congelar(false);
    EXPECT_TRUE(TReconexao::Verificar());
    EXPECT_EQ(Contar(*qry), 0);
}

TEST_F(ConexaoServidor, StartingWithAFrozenServerGivesUpWithinTheTimeLimitNamingTheServer) {
    // Frozen before connecting, so the very first connection has to give up.
    fRele->Congelar();
    TDm dm;
    dm.SetTempoConexao(2);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(dm.ConectarBancoKVEX());
    // Under 30 seconds with a limit of 2: trying several credentials must not add up several
    // waits.
    EXPECT_LT(relogio.elapsed(), 30000) << "one time-out, not one per credential tried";
    const QString motivo = dm.MotivoFalha();
    EXPECT_TRUE(motivo.contains(QStringLiteral("servidor de banco de dados 127.0.0.1/%1").arg(fRele->Porta())))
        << motivo.toStdString();
    // The message must not contain "qorl", the same rule CausaConexao checks on the file it names.
    EXPECT_FALSE(motivo.contains("qorl")) << motivo.toStdString();
    fRele->Congelar(false);
}

// Each cause the desk can meet at connection time, made real on the test server, and the
// words it is told in: the configured file and server, then the server's own reason.
namespace {
struct CasoCausa {
    const char* nome;
    // Breaks the set-up as the case needs; the relay and file stand for the server and file.
    std::function<void(ReleTCP&, QString& pNomeBanco, const QString& pPasta)> preparar;
    TCausa causa;
    const char* texto;
};

// In each text %1 is the relay's host/port and %2 the full path of the database file.
const CasoCausa kCausas[] = {
    {"ArquivoNaoEncontrado", [](ReleTCP&, QString& pNome, const QString&) { pNome = "nao-existe.fdb"; },
     TCausa::ArquivoNaoEncontrado, "O arquivo do banco de dados %2 não foi encontrado no servidor %1."},
    {"SemPermissao",
     [](ReleTCP&, QString& pNome, const QString&) {
         // Leaves the file readable and writable by its owner only; the case expects the server to
         // be refused when it opens it.
         QFile::setPermissions(ServidorTeste::PastaBancos() + "/" + pNome, QFile::ReadOwner | QFile::WriteOwner);
     },
     TCausa::SemPermissao, "Sem permissão para abrir o arquivo do banco de dados %2 no servidor %1."},
    {"ServidorNaoResponde", [](ReleTCP& pRele, QString&, const QString&) { pRele.Desligar(); },
     TCausa::ServidorNaoResponde, "O servidor de banco de dados %1 não está respondendo."},
    {"UsuarioNaoDefinido",
     [](ReleTCP&, QString& pNome, const QString&) {
         const QString banco = ServidorTeste::PastaBancos() + "/" + pNome;
         // Both logins are removed, so no credential the program tries is known to the server.
         ServidorTeste::ApagarUsuario(banco, TCredenciais::UsuarioAplicacao());
         ServidorTeste::ApagarUsuario(banco, TCredenciais::UsuarioAntigo());
     },
     TCausa::UsuarioNaoDefinido, "O usuário do banco de dados não está cadastrado no servidor %1."},
};

void PrintTo(const CasoCausa& pCaso, std::ostream* pSaida) { *pSaida << pCaso.nome; }

// Reuses the server set-up from ConexaoServidor with one CasoCausa per instance.
class CausaConexao : public ConexaoServidor, public ::testing::WithParamInterface<CasoCausa> {};
} // namespace

TEST_P(CausaConexao, TheDeskIsToldTheCauseInItsOwnWordsWithTheServersReason) {
    const CasoCausa& caso = GetParam();
    QString nome = fBanco;
    caso.preparar(*fRele, nome, fPasta.Caminho());
    // Written again because preparar may have changed the file name.
    fPasta.Escrever("KVEX.INI", QString("[BD]\r\nNOMSER=127.0.0.1/%1\r\nCAMBD=%2/\r\nNOMEBANCO=%3\r\n")
                                    .arg(fRele->Porta())
                                    .arg(ServidorTeste::PastaBancos(), nome)
                                    .toUtf8());
    TDm dm;
    dm.SetTempoConexao(3);
    // The connection must fail and keep the error for classifying.
    ASSERT_FALSE(dm.ConectarBancoKVEX());
    ASSERT_TRUE(dm.ErroConexao().has_value());
    EXPECT_EQ(TCausaBD::Classificar(*dm.ErroConexao()), caso.causa) << dm.ErroConexao()->Mensagem().toStdString();
    const QString servidor = QStringLiteral("127.0.0.1/%1").arg(fRele->Porta());
    const QString esperado = QString::fromUtf8(caso.texto).arg(servidor, ServidorTeste::PastaBancos() + "/" + nome);
    const QString motivo = dm.MotivoFalha();
    // The first line is the desk's own words; everything after the first newline is "Motivo: " and
    // the server's message.
    EXPECT_EQ(motivo.section(u'\n', 0, 0), esperado);
    EXPECT_EQ(motivo.section(u'\n', 1), QStringLiteral("Motivo: ") + dm.ErroConexao()->Mensagem())
        << "the server's own words follow";
    EXPECT_FALSE(dm.MotivoFalha().contains("qorl")) << "the configured file is named, not the fallback";
}

INSTANTIATE_TEST_SUITE_P(Causas, CausaConexao, ::testing::ValuesIn(kCausas),
                         [](const auto& pInfo) { return std::string(pInfo.param.nome); });
