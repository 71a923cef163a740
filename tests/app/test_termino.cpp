#include "BancoServidorTeste.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

// The real program, started as a desk starts it (offscreen, its own folder with KVEX.INI
// beside it, a database on the test server), ended by a signal as a system shutdown or an
// IT person ends it.
namespace {
class Termino : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServidorTeste::Disponivel()) << "the Firebird server fixture is not running";
        fBanco = CriarBancoDoPrograma(fPasta, ServidorTeste::Host());
        // The program's folder is where it looks for KVEX.INI: a copy of it lives here.
        fPrograma = fPasta.Arquivo("sorteio-kvex");
        ASSERT_TRUE(QFile::copy(KVEX_PROGRAMA_SORTEIO, fPrograma));
        QFile::setPermissions(fPrograma, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(fPasta.Arquivo("runtime"));
        QFile::setPermissions(fPasta.Arquivo("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Started, connected and at its login window.
    qint64 Iniciar(QProcess& pProcesso) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        ambiente.insert("XDG_RUNTIME_DIR", fPasta.Arquivo("runtime"));
        pProcesso.setProcessEnvironment(ambiente);
        pProcesso.setProcessChannelMode(QProcess::ForwardedChannels);
        pProcesso.start(fPrograma, {});
        EXPECT_TRUE(pProcesso.waitForStarted());
        const qint64 pid = pProcesso.processId();
        const QDeadlineTimer prazo(60000);
        while (!prazo.hasExpired() && pProcesso.state() == QProcess::Running && Anexos(pid) == 0)
            QThread::msleep(100);
        EXPECT_EQ(Anexos(pid), 1) << "the program did not connect";
        // The main window comes up and asks for the login once connected.
        pProcesso.waitForFinished(1500);
        return pid;
    }
    // The program's attachments to its database, as the server lists them.
    int Anexos(qint64 pPid) {
        return InteiroComoSysdba(fBanco,
                                 QString("SELECT COUNT(*) FROM mon$attachments WHERE mon$remote_pid = %1").arg(pPid));
    }
    void Terminar(QProcess& pProcesso, int pSinal) {
        const qint64 pid = pProcesso.processId();
        ASSERT_EQ(pProcesso.state(), QProcess::Running) << "the program ended before the signal";
        ::kill(pid_t(pid), pSinal);
        ASSERT_TRUE(pProcesso.waitForFinished(10000)) << "still running after the signal";
        EXPECT_EQ(pProcesso.exitStatus(), QProcess::NormalExit) << "killed by the signal";
        EXPECT_EQ(pProcesso.exitCode(), 0);
        EXPECT_EQ(Anexos(pid), 0) << "the connection was detached";
    }

    PastaTeste fPasta;
    QString fBanco;
    QString fPrograma;
};
} // namespace

TEST_F(Termino, SigtermAndSigintEndTheProgramAtItsLoginWithExitZeroAndTheNextStartIsNotRefused) {
    for (int sinal : {SIGTERM, SIGINT}) {
        QProcess programa;
        Iniciar(programa);
        Terminar(programa, sinal);
    }
    EXPECT_FALSE(QFile::exists(fPasta.Arquivo("runtime/Sorteio KVEX.lock"))) << "the single-copy lock is released";
}
