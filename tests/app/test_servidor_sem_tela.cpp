/*
 * Runs the built draw program as a separate process in --servidor mode against a database in the
 * test's own folder, then checks what it prints, its exit code and what it leaves in the database.
 * SetUp writes KVEX.INI, seeds a draw due since yesterday through the test's own connection, and
 * puts the program beside those files. Iniciar drops that connection before starting the program,
 * and the test reconnects with Conectar before reading results. Each line EsperarLinha reads stays
 * in fLinhas, so a later search picks up after the line an earlier one stopped at.
 */
#include "BancoTeste.h"
#include "ServidorSMTPTeste.h"
#include "access/TSenhaSupervisor.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "util/TApi.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {
// The program as built, run from a folder of the test's own: its KVEX.INI and kvex.fdb lie
// beside it, as they do beside an installed program.
class ServidorSemTela : public ::testing::Test {
protected:
    void SetUp() override {
        QFile ini(fBanco.Pasta() + "/KVEX.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // CAMBD is the folder holding the database, ending in a slash, and NOMEBANCO is the file
        // inside it.
        ini.write("[BD]\r\nCAMBD=" + fBanco.Pasta().toUtf8() + "/\r\nNOMEBANCO=kvex.fdb\r\n");
        ini.close();
        Conectar();
        const QDate hoje = QDate::currentDate();
        // Dates count from the real current date, not a fixed clock: on 10 June 2025, data(-1)
        // gives "06/09/2025".
        const auto data = [&](int pDias) { return hoje.addDays(pDias).toString("MM/dd/yyyy"); };
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')");
        // The stay runs from three days ago to two days ahead, so it covers yesterday's coupon and
        // the draw.
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) VALUES (1, 1, 1, '" +
                 data(-3) + "', '" + data(2) + "')");
        Executar("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, cps_nome) "
                 "VALUES (7, '" + data(-1) + "', 1, 1, 1, 'ANA SOUZA')");
        // Due since yesterday: the server's first step runs it.
        Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, sor_status, "
                 "sor_automatico) VALUES (4, '" + data(-1) + " 18:00:00', 1, 2025, 0, 1, 0, 1)");
        // The millisecond suffix gives each run its own recipient, so Recebidas counts only mail
        // sent by this test.
        fDestino = QString("gerencia-%1@hotel.com").arg(QDateTime::currentMSecsSinceEpoch());
        // cst_servidor names this computer, which lets --servidor run here; the refusal tests
        // overwrite it.
        Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel, cst_servidor) "
                 "VALUES (1, 'Gerência', '" + fDestino + "', '" + TApi::NomeComputador() + "')");
        Executar("INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel')");
        fPrograma = fBanco.Pasta() + "/sorteio-kvex";
        // A hard link is tried first, and a copy is made only when linking fails, so the program
        // always sits in the folder where KVEX.INI is.
        if (::link(KVEX_PROGRAMA_SORTEIO, fPrograma.toLocal8Bit().constData()) != 0) {
            ASSERT_TRUE(QFile::copy(KVEX_PROGRAMA_SORTEIO, fPrograma));
        }
    }
    void TearDown() override {
        // A program still running at the end is killed and awaited, so it does not outlive the
        // test's folder.
        if (fProcesso.state() != QProcess::NotRunning) {
            fProcesso.kill();
            fProcesso.waitForFinished();
        }
        Desconectar();
    }
    // The embedded engine lets one process at a time open the database: the test lets it
    // go before the program starts.
    void Conectar() {
        TCaminho::FixarPrograma(fBanco.Pasta());
        TCaminho::FixarSistema(fBanco.Pasta() + "/sistema");
        fDm = std::make_unique<TDm>();
        ASSERT_TRUE(fDm->ConectarBancoKVEX()) << fDm->GetDataBaseName().toStdString();
    }
    void Desconectar() {
        // Destroying the module closes the test's connection, which the program's process needs
        // free.
        fDm.reset();
        TCaminho::FixarPrograma({});
        TCaminho::FixarSistema({});
    }
    void Executar(const QString& pSql) {
        // Each statement gets its own transaction, committed at once, so its rows are there when
        // the program opens the database.
        std::unique_ptr<TTransacao> t(fDm->GetTransaction());
        {
            // The inner block destroys the query before the transaction commits.
            std::unique_ptr<TQuery> q(fDm->GetQuery(t.get()));
            q->SQL() = QStringList{pSql};
            q->ExecSQL();
        }
        t->Commit();
    }
    QVariant Valor(const QString& pSql) {
        const QVariant v = fDm->GetCod(pSql);
        // A transaction GetCod left open is committed, so the read holds nothing open when the
        // program next starts.
        if (fDm->Trans1()->InTransaction())
            fDm->Trans1()->Commit();
        return v;
    }
    void Iniciar(const QStringList& pArgumentos) {
        // The test's connection goes first, because only one process at a time may open the
        // embedded database.
        Desconectar();
        fProcesso.setProgram(fPrograma);
        fProcesso.setArguments(pArgumentos);
        fProcesso.setWorkingDirectory(fBanco.Pasta());
        // A runtime folder of its own, so that the single-copy lock of a program another
        // test runs at the same time doesn't turn this one away.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        const QString runtime = fBanco.Pasta() + "/runtime";
        QDir().mkpath(runtime);
        // The XDG convention wants the runtime directory owned by the user with mode 0700.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ambiente.insert("XDG_RUNTIME_DIR", runtime);
        fProcesso.setProcessEnvironment(ambiente);
        fProcesso.start();
        ASSERT_TRUE(fProcesso.waitForStarted());
    }
    // Reads the program's standard output until a line contains pTexto; every line read
    // stays in fLinhas.
    bool EsperarLinha(const QString& pTexto) {
        const QDeadlineTimer prazo(60000);
        while (!prazo.hasExpired()) {
            // Only complete lines are taken, and a partial line waits for its end.
            while (fProcesso.canReadLine()) {
                fLinhas << QString::fromUtf8(fProcesso.readLine()).trimmed();
                if (fLinhas.last().contains(pTexto))
                    return true;
            }
            // Once the process has ended, every complete line has been drained above, so the text
            // will not come.
            if (fProcesso.state() == QProcess::NotRunning)
                return false;
            // Waits up to 200 ms for more output, then checks the 60-second deadline again.
            fProcesso.waitForReadyRead(200);
        }
        return false;
    }
    std::string Saida() const { return fLinhas.join('\n').toStdString(); }
    // Runs the program to its end with pEntrada on its standard input.
    int Rodar(const QStringList& pArgumentos, const QByteArray& pEntrada = {}) {
        Iniciar(pArgumentos);
        // Closing the channel after the input gives the program end-of-file once it has read
        // pEntrada.
        fProcesso.write(pEntrada);
        fProcesso.closeWriteChannel();
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(fProcesso.waitForFinished(60000));
        // Only standard error is kept; the tests that use Rodar check the messages there.
        fErros = QString::fromUtf8(fProcesso.readAllStandardError());
        // Reconnects so the caller can query what the program left.
        Conectar();
        return fProcesso.exitCode();
    }

    BancoTeste fBanco;
    std::unique_ptr<TDm> fDm;
    QString fPrograma;
    QString fDestino;
    QProcess fProcesso;
    QStringList fLinhas;
    QString fErros;
};
} // namespace

TEST_F(ServidorSemTela, RunsTheDueDrawMailsItsNoticeAndEndsOnSigterm) {
    const std::optional<ServidorSMTPTeste> smtp = ServidorSMTPTeste::Abrir("plano");
    ASSERT_TRUE(smtp) << "the SMTP fixture is not running";
    Executar(QString("INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_portasmtp, cfg_smtpssl, cfg_emailremetente) "
                     "VALUES (1, '127.0.0.1', %1, 0, 'sorteio@hotel.com')")
                 .arg(smtp->Porta()));
    Iniciar({"--servidor"});
    ASSERT_TRUE(EsperarLinha("sorteio nº 4 realizado")) << Saida();
    // fLinhas.last() is the line that satisfied the search just above.
    EXPECT_TRUE(fLinhas.last().contains("ganhador ANA SOUZA (cupom nº 7)")) << Saida();
    ASSERT_TRUE(EsperarLinha("aviso do sorteio nº 4 enviado")) << Saida();
    EXPECT_EQ(smtp->Recebidas(fDestino).size(), 1);

    // On Unix, QProcess::terminate sends SIGTERM.
    fProcesso.terminate(); // SIGTERM, as systemd stops a service
    ASSERT_TRUE(fProcesso.waitForFinished(60000));
    // NormalExit with code 0 means the program handled the signal and returned, rather than being
    // killed by it.
    EXPECT_EQ(fProcesso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProcesso.exitCode(), 0);
    // This line comes from output buffered before the process ended.
    EXPECT_TRUE(EsperarLinha("encerrado pelo sinal 15")) << Saida();
    // Every line must begin with a 19-character timestamp such as "2025-06-10 18:00:00".
    for (const QString& linha : fLinhas)
        EXPECT_TRUE(QDateTime::fromString(linha.left(19), "yyyy-MM-dd HH:mm:ss").isValid()) << linha.toStdString();

    // Iniciar dropped the connection; the checks below need it back.
    Conectar();
    EXPECT_EQ(Valor("SELECT sor_status FROM sorteio WHERE sor_codigo = 4").toInt(), 1);
    EXPECT_EQ(Valor("SELECT cps_codgan FROM sorteio WHERE sor_codigo = 4").toInt(), 7);
    // A non-null avs_enviado marks the notice as sent.
    EXPECT_FALSE(Valor("SELECT avs_enviado FROM avisosorteio WHERE sor_codigo = 4").isNull());
}

// A system shutdown while the notice waits on a mail server that took the connection and
// never answers: the program ends within seconds, not after the mail time-outs, and the
// notice stays pending with the reason its attempt ended.
TEST_F(ServidorSemTela, SigtermWhileANoticeWaitsOnASilentMailServerEndsAtOnceAndTheNoticeStaysPending) {
    QTcpServer mudo; // the kernel takes the connection; nobody ever answers it
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    Executar(QString("INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_portasmtp, cfg_smtpssl, cfg_emailremetente) "
                     "VALUES (1, '127.0.0.1', %1, 0, 'sorteio@hotel.com')")
                 .arg(mudo.serverPort()));
    Iniciar({"--servidor"});
    ASSERT_TRUE(EsperarLinha("sorteio nº 4 realizado")) << Saida();
    // Waiting for the connection makes sure SIGTERM lands while the send is under way, not before
    // it starts.
    ASSERT_TRUE(mudo.waitForNewConnection(30000)) << "the notice's send did not start";

    fProcesso.terminate();
    // Ten seconds is the limit, so an end that waits on the mail time-outs fails here.
    ASSERT_TRUE(fProcesso.waitForFinished(10000)) << "the end waits for the mail server";
    EXPECT_EQ(fProcesso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fProcesso.exitCode(), 0);
    EXPECT_TRUE(EsperarLinha(QStringLiteral("aviso do sorteio nº 4 não enviado (envio interrompido pelo encerramento "
                                            "do programa); fica pendente")))
        << Saida();

    Conectar();
    EXPECT_EQ(Valor("SELECT sor_status FROM sorteio WHERE sor_codigo = 4").toInt(), 1);
    // A null avs_enviado is what marks the notice as still pending.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM avisosorteio WHERE sor_codigo = 4 AND avs_enviado IS NULL").toInt(), 1)
        << "still pending";
    // The interrupted send counts as one attempt.
    EXPECT_EQ(Valor("SELECT avs_tentativas FROM avisosorteio WHERE sor_codigo = 4").toInt(), 1);
    EXPECT_EQ(Valor("SELECT avs_ultimoerro FROM avisosorteio WHERE sor_codigo = 4").toString(),
              QStringLiteral("envio interrompido pelo encerramento do programa"));
}

TEST_F(ServidorSemTela, RefusesToRunOnAComputerThatIsNotTheServer) {
    Executar("UPDATE cfgsorteio SET cst_servidor = 'OUTRO-COMPUTADOR'");
    // Exit code 2 marks the refusal on a computer that is not the server.
    EXPECT_EQ(Rodar({"--servidor"}), 2) << "the service manager must not start it again and again";
    EXPECT_TRUE(fErros.contains("OUTRO-COMPUTADOR")) << fErros.toStdString();
    // The message names both the configured server and this computer, the latter in parentheses.
    EXPECT_TRUE(fErros.contains("(" + TApi::NomeComputador() + ")")) << fErros.toStdString();
    EXPECT_EQ(Valor("SELECT sor_status FROM sorteio WHERE sor_codigo = 4").toInt(), 0) << "no draw was run";
}

// Only the supervisor's password of the hour names this computer the draw server.
TEST_F(ServidorSemTela, DefiningTheServerAsksForTheSupervisorsPassword) {
    Executar("UPDATE cfgsorteio SET cst_servidor = 'OUTRO-COMPUTADOR'");
    // A wrong password on standard input gives exit code 1 and leaves the configured server
    // unchanged.
    EXPECT_EQ(Rodar({"--servidor", "--definir"}, "errada\n"), 1);
    EXPECT_TRUE(fErros.contains(QStringLiteral("Senha inválida."))) << fErros.toStdString();
    EXPECT_EQ(Valor("SELECT cst_servidor FROM cfgsorteio").toString(), "OUTRO-COMPUTADOR");

    // The supervisor's current password, read from standard input, makes this computer the server
    // and exits with 0.
    EXPECT_EQ(Rodar({"--servidor", "--definir"}, TSenhaSupervisor::Atual().toUtf8() + "\n"), 0) << fErros.toStdString();
    EXPECT_EQ(Valor("SELECT cst_servidor FROM cfgsorteio").toString(), TApi::NomeComputador());
    EXPECT_EQ(Valor("SELECT sor_status FROM sorteio WHERE sor_codigo = 4").toInt(), 0) << "setting up runs no draw";
}
