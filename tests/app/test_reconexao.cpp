#include "BancoServidorTeste.h"
#include "ReleTCP.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFMain.h"
#include "app/TGuardaBanco.h"
#include "commands/TCmdSorteio.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TReconexao.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>

// The hotel's database server going away under the draw server and coming back: the first
// step after its return reconnects and runs the due automatic draw. The server is the test
// server; a relay in front of it stands for the network and the server's state (switched
// off: a server that is down; on again: restarted), so the server other tests share is
// never stopped.
namespace {
class Reconexao : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServidorTeste::Disponivel()) << "the Firebird server fixture is not running";
        fRele = std::make_unique<ReleTCP>(ServidorTeste::Porta());
        fBanco = CriarBancoDoPrograma(fPasta, Servidor());
        const QDate hoje = QDate::currentDate();
        Sql("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')");
        Sql("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) VALUES (1, 1, 1, '" +
            Data(hoje.addDays(-3)) + "', '" + Data(hoje.addDays(2)) + "')");
        Sql("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, cps_nome) "
            "VALUES (7, '" + Data(hoje) + "', 1, 1, 1, 'ANA SOUZA')");
        // This computer is the draw server and steps every fifth of a second.
        Sql("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel, cst_tmpatuasorteio, "
            "cst_servidor) VALUES (1, 'Gerência', 'gerencia@hotel.com', 200, '" + TApi::NomeComputador() + "')");
    }
    void TearDown() override { fRele.reset(); }

    static QString Data(const QDate& pData) { return pData.toString("MM/dd/yyyy"); }
    // As SYSDBA, straight to the server: the test's own work never waits for the relay.
    void Sql(const QString& pSql) { ServidorTeste::ComoSysdba(fBanco, pSql); }
    void SorteioDevido() {
        Sql("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, sor_status, "
            "sor_automatico) VALUES (4, '" + Data(QDate::currentDate()) + " 00:00:01', 1, 2025, 0, 1, 0, 1)");
    }
    int Status() { return InteiroComoSysdba(fBanco, "SELECT sor_status FROM sorteio WHERE sor_codigo = 4"); }
    QString Servidor() const { return QStringLiteral("127.0.0.1/%1").arg(fRele->Porta()); }

    PastaTeste fPasta;
    QString fBanco;
    std::unique_ptr<ReleTCP> fRele;
};

// The main window of the draw server, its panels and its timer's step, as the desk has it
// open while the server goes away.
class ReconexaoJanela : public Reconexao {
protected:
    void SetUp() override {
        Reconexao::SetUp();
        TCaminho::FixarPrograma(fPasta.Caminho());
        TCaminho::FixarSistema(fPasta.Arquivo("sistema"));
        fDm = std::make_unique<TDm>();
        fDm->SetTempoConexao(3);
        fDm->BD()->SetTempoComando(3);
        ASSERT_TRUE(fDm->ConectarBancoKVEX()) << fDm->MotivoFalha().toStdString();
    }
    void TearDown() override {
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TCaminho::FixarPrograma({});
        TCaminho::FixarSistema({});
        Reconexao::TearDown();
    }
    QString Texto(TFMain& pJanela, const char* pNome) { return pJanela.findChild<QLabel*>(pNome)->text(); }
    QStringList Mensagens() const {
        QStringList textos;
        for (const auto& p : fMsgs.Pedidos())
            textos << p.Texto;
        return textos;
    }

    std::unique_ptr<TDm> fDm;
    TRespondedorRoteiro fMsgs;
};
} // namespace

TEST_F(ReconexaoJanela, TheFirstTickAfterTheServerIsBackReconnectsRunsTheDueDrawAndTheWindowGoesOn) {
    TGuardaBanco guarda; // tells the desk when the connection is back
    SorteioDevido();
    TCtrlFrontSorteio front;
    TFMain janela(front);
    janela.CarregarInfoTela();
    ASSERT_FALSE(Texto(janela, "lblPSDataNome").isEmpty()) << "the due draw is shown as the next one";

    fRele->Desligar();
    janela.Timer1Timer();
    ASSERT_EQ(fMsgs.Pedidos().size(), 1) << Mensagens().join('\n').toStdString();
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto.section(u'\n', 0, 0),
              QStringLiteral("A conexão com o servidor de banco de dados %1 foi perdida.").arg(Servidor()));
    janela.Timer1Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fMsgs.Pedidos().size(), 1) << "while the server is away the ticks say nothing more";
    EXPECT_TRUE(janela.Timer1()->isActive());
    EXPECT_EQ(Status(), 0);

    fRele->Ligar();
    janela.Timer1Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(), 1) << "the due draw ran on the first tick after the return";
    ASSERT_EQ(fMsgs.Pedidos().size(), 2) << Mensagens().join('\n').toStdString();
    EXPECT_TRUE(fMsgs.Pedidos()[1].Texto.endsWith(QStringLiteral("ficou inacessível e a conexão foi restabelecida.")))
        << fMsgs.Pedidos()[1].Texto.toStdString();
    EXPECT_EQ(Texto(janela, "lblUSGanhadorNome"), QStringLiteral("ANA SOUZA")) << "the panels follow the draw";
    EXPECT_TRUE(Texto(janela, "lblPSDataNome").isEmpty());
    EXPECT_TRUE(Texto(janela, "lblBanco").contains(Servidor()));
    janela.Timer1Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fMsgs.Pedidos().size(), 2) << "the return is told once";
}

// The draw server without a screen, as the service runs it: the journal says the
// connection was lost, that it is back, and the step after it runs the draw that became
// due meanwhile; a signal still ends it cleanly after the client attached again.
TEST_F(Reconexao, TheServerWithoutAScreenLogsTheLossAndTheReturnAndRunsTheDueDraw) {
    const QString programa = fPasta.Arquivo("sorteio-kvex");
    ASSERT_TRUE(QFile::copy(KVEX_PROGRAMA_SORTEIO, programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(fPasta.Arquivo("runtime"));
    QFile::setPermissions(fPasta.Arquivo("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("XDG_RUNTIME_DIR", fPasta.Arquivo("runtime"));
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::SeparateChannels);
    processo.start(programa, {"--servidor"});
    ASSERT_TRUE(processo.waitForStarted());
    QStringList linhas;
    const auto esperar = [&](const QString& pTexto) {
        const QDeadlineTimer prazo(60000);
        while (!prazo.hasExpired() && processo.state() == QProcess::Running) {
            while (processo.canReadLine()) {
                linhas << QString::fromUtf8(processo.readLine()).trimmed();
                if (linhas.last().contains(pTexto))
                    return true;
            }
            processo.waitForReadyRead(200);
        }
        return false;
    };
    const auto saida = [&] { return (linhas.join('\n') + '\n' + processo.readAllStandardError()).toStdString(); };

    ASSERT_TRUE(esperar("nenhum sorteio automático a realizar")) << saida();
    fRele->Desligar();
    ASSERT_TRUE(esperar(QStringLiteral("A conexão com o servidor de banco de dados %1 foi perdida.").arg(Servidor())))
        << saida();
    ASSERT_TRUE(esperar(QStringLiteral("nenhum sorteio: O servidor de banco de dados %1 não está respondendo.")
                            .arg(Servidor())))
        << saida();
    SorteioDevido();
    fRele->Ligar();
    ASSERT_TRUE(esperar(QStringLiteral("ficou inacessível e a conexão foi restabelecida."))) << saida();
    ASSERT_TRUE(esperar(QStringLiteral("sorteio nº 4 realizado"))) << saida();
    EXPECT_TRUE(linhas[linhas.size() - 2].contains(QStringLiteral("foi restabelecida")))
        << "the draw ran on the first step after the return\n" << saida();
    EXPECT_TRUE(linhas.last().contains(QStringLiteral("ANA SOUZA"))) << saida();
    EXPECT_EQ(Status(), 1);

    ::kill(pid_t(processo.processId()), SIGTERM);
    ASSERT_TRUE(processo.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit) << "killed by the signal\n" << saida();
    EXPECT_EQ(processo.exitCode(), 0);
}

// A draw run by hand just after the server restarted: the desk is told why it did not run,
// in its words, and the next try runs it.
TEST_F(ReconexaoJanela, AHandRunDrawWhenTheServerRestartedIsToldAndTheNextTryRunsIt) {
    SorteioDevido();
    fRele->Cortar();
    TCmdSorteio().RealizarSorteio(4);
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto.section(u'\n', 0, 0),
              QStringLiteral("O sorteio nº 4 não foi realizado.\rA conexão com o servidor de banco de dados %1 foi perdida.")
                  .arg(Servidor()));
    EXPECT_EQ(Status(), 0);
    ASSERT_TRUE(TReconexao::Verificar()) << "the next click reconnects";
    TCmdSorteio().RealizarSorteio(4);
    EXPECT_EQ(Status(), 1);
}
