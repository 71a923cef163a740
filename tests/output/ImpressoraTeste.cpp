#include "ImpressoraTeste.h"

#include "PastaTeste.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::atomic<int> gContador{0};
}

QString ImpressoraTeste::Socket() { return PastaDadosTeste() + QStringLiteral("/cups/cups.sock"); }

bool ImpressoraTeste::UsarServidorDeTeste() {
    qputenv("CUPS_SERVER", Socket().toUtf8());
    // A destination named in the environment would stand in for the scheduler's default.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    if (!QFileInfo::exists(Socket()))
        return false;
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    lpstat.waitForFinished(10000);
    return lpstat.readAllStandardOutput().trimmed() == "scheduler is running";
}

QString ImpressoraTeste::NomeInexistente() {
    return QStringLiteral("kvex_nenhuma_%1").arg(QCoreApplication::applicationPid());
}

bool ImpressoraTeste::Lpadmin(const QStringList& pArgumentos) {
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), Socket()} + pArgumentos);
    return lpadmin.waitForFinished(15000) && lpadmin.exitStatus() == QProcess::NormalExit &&
           lpadmin.exitCode() == 0;
}

ImpressoraTeste::ImpressoraTeste()
    : fNome(QStringLiteral("kvex_%1_%2").arg(QCoreApplication::applicationPid()).arg(++gContador)) {
    fEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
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
    if (fCriada)
        Lpadmin({QStringLiteral("-x"), fNome});
    if (fEscuta >= 0)
        ::close(fEscuta);
}

bool ImpressoraTeste::TornarPadrao() const { return Lpadmin({QStringLiteral("-d"), fNome}); }

std::optional<QByteArray> ImpressoraTeste::ProximoTrabalho(int pEsperaMs) {
    pollfd espera{fEscuta, POLLIN, 0};
    if (fEscuta < 0 || ::poll(&espera, 1, pEsperaMs) != 1)
        return std::nullopt;
    const int conexao = ::accept4(fEscuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (conexao < 0)
        return std::nullopt;
    const QByteArray bytes = LerAteFim(conexao, pEsperaMs);
    ::close(conexao);
    return bytes;
}

// The backend closes its side when the job is over.
QByteArray ImpressoraTeste::LerAteFim(int pConexao, int pEsperaMs) {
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
