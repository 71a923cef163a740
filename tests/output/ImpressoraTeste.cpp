/*
 * Gives each test a raw CUPS queue of its own on the fixture's scheduler, with a loopback TCP
 * listener as the queue's device, and hands the jobs that reach the listener back to the test. The
 * constructor opens the listener on a kernel-chosen port, then runs lpadmin to create the queue
 * pointing at it. Jobs are taken either on demand by ProximoTrabalho or by a background thread
 * started with ReceberDevagar, which appends them to fRecebidos under fMutex for Recebidos to
 * poll. The destructor stops that thread first, then removes the queue and closes the listener.
 */
#include "ImpressoraTeste.h"

#include "PastaTeste.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Shared by every instance and atomic, so names stay distinct even when objects are built on
// several threads; with pid 4321 the queues are kvex_4321_1, kvex_4321_2, and so on.
std::atomic<int> gContador{0};
}

QString ImpressoraTeste::Socket(const QString& pServidor) {
    // The scheduler's Unix socket lives in a folder named after the server under the test data
    // folder, e.g. .../cups/cups.sock or .../cups_poucos/cups.sock.
    return PastaDadosTeste() + u'/' + pServidor + QStringLiteral("/cups.sock");
}

bool ImpressoraTeste::UsarServidorDeTeste(const QString& pServidor) {
    // Set before the existence check, so CUPS_SERVER points at the fixture's socket even when this
    // returns false.
    qputenv("CUPS_SERVER", Socket(pServidor).toUtf8());
    // A destination named in the environment would stand in for the scheduler's default.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    if (!QFileInfo::exists(Socket(pServidor)))
        return false;
    // lpstat -r reports whether the scheduler answers; a time-out or any other output returns
    // false.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    lpstat.waitForFinished(10000);
    return lpstat.readAllStandardOutput().trimmed() == "scheduler is running";
}

QString ImpressoraTeste::NomeInexistente() {
    // Has the prefix kvex_nenhuma_, which the kvex_<pid>_<n> names built by the constructor never
    // take.
    return QStringLiteral("kvex_nenhuma_%1").arg(QCoreApplication::applicationPid());
}

bool ImpressoraTeste::Lpadmin(const QStringList& pArgumentos) const {
    QProcess lpadmin;
    // Passing -h names the server explicitly, so queue admin does not depend on CUPS_SERVER having
    // been set.
    lpadmin.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), Socket(fServidor)} + pArgumentos);
    // A crash, a time-out after 15 s, or a non-zero exit code all count as failure.
    return lpadmin.waitForFinished(15000) && lpadmin.exitStatus() == QProcess::NormalExit &&
           lpadmin.exitCode() == 0;
}

ImpressoraTeste::ImpressoraTeste(const QString& pServidor)
    : fServidor(pServidor), fNome(QStringLiteral("kvex_%1_%2").arg(QCoreApplication::applicationPid()).arg(++gContador)) {
    // SOCK_CLOEXEC keeps the listener out of the lpadmin and lpstat child processes.
    fEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port asks the kernel for a free one; getsockname below reads back the port it
    // chose.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    // On any failure fCriada stays false, so no queue exists and the destructor skips lpadmin -x.
    if (fEscuta < 0 || ::bind(fEscuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(fEscuta, 16) != 0 ||
        ::getsockname(fEscuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        ADD_FAILURE() << "could not listen on loopback";
        return;
    }
    fPorta = ntohs(endereco.sin_port);
    fCriada = Lpadmin({QStringLiteral("-p"), fNome, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("socket://127.0.0.1:%1").arg(fPorta), QStringLiteral("-m"),
                       QStringLiteral("raw")});
    EXPECT_TRUE(fCriada) << "lpadmin could not create queue " << fNome.toStdString();
}

ImpressoraTeste::~ImpressoraTeste() {
    // Raised before join; the reader notices it within its pause plus its 100 ms poll.
    fParar = true;
    if (fLeitor.joinable())
        fLeitor.join();
    // The thread is already joined here, so the listener is not in use when it is closed below.
    if (fCriada)
        Lpadmin({QStringLiteral("-x"), fNome});
    if (fEscuta >= 0)
        ::close(fEscuta);
}

bool ImpressoraTeste::TornarPadrao() const { return Lpadmin({QStringLiteral("-d"), fNome}); }

std::optional<QByteArray> ImpressoraTeste::ProximoTrabalho(int pEsperaMs) {
    pollfd espera{fEscuta, POLLIN, 0};
    // Returns nothing on a time-out, a poll error or a listener that never opened.
    if (fEscuta < 0 || ::poll(&espera, 1, pEsperaMs) != 1)
        return std::nullopt;
    const int conexao = ::accept4(fEscuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (conexao < 0)
        return std::nullopt;
    // pEsperaMs bounds each wait for more bytes, not the whole read.
    const QByteArray bytes = LerAteFim(conexao, pEsperaMs);
    ::close(conexao);
    return bytes;
}

void ImpressoraTeste::ReceberDevagar(int pPausaMs) {
    // Call at most once per object: assigning to a joinable std::thread terminates the program.
    fLeitor = std::thread([this, pPausaMs] {
        while (!fParar) {
            // The pause comes before each accept, so every job waits at least pPausaMs after the
            // previous one ended.
            std::this_thread::sleep_for(std::chrono::milliseconds(pPausaMs));
            pollfd espera{fEscuta, POLLIN, 0};
            if (::poll(&espera, 1, 100) != 1)
                continue;
            const int conexao = ::accept4(fEscuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (conexao < 0)
                continue;
            const QByteArray bytes = LerAteFim(conexao, 15000);
            ::close(conexao);
            std::lock_guard trava(fMutex);
            fRecebidos << bytes;
        }
    });
}

QList<QByteArray> ImpressoraTeste::Recebidos(int pQuantidade, int pEsperaMs) {
    // Checks every 20 ms; with pEsperaMs 30000 that is up to 1500 checks. Fewer than pQuantidade
    // jobs may be returned, and the caller compares the size.
    for (int esperado = 0; esperado < pEsperaMs; esperado += 20) {
        {
            std::lock_guard trava(fMutex);
            if (fRecebidos.size() >= pQuantidade)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard trava(fMutex);
    // Returns a copy taken under the lock, so the reader thread can keep appending.
    return fRecebidos;
}

// The backend closes its side when the job is over.
QByteArray ImpressoraTeste::LerAteFim(int pConexao, int pEsperaMs) {
    // Reads until the peer closes (read returns 0) or an error occurs; on a time-out it records a
    // failure and returns what it already has.
    QByteArray bytes;
    char bloco[4096];
    for (;;) {
        pollfd espera{pConexao, POLLIN, 0};
        if (::poll(&espera, 1, pEsperaMs) != 1) {
            ADD_FAILURE() << "the job did not end";
            break;
        }
        const ssize_t n = ::read(pConexao, bloco, sizeof bloco);
        if (n <= 0)
            break;
        bytes.append(bloco, qsizetype(n));
    }
    return bytes;
}
