/*
 * Tests the TTCPKvex client against credential services on loopback. ServidorCredenciais answers,
 * sends an empty user name or stays silent, and the local ServidorInundacao floods. The one-shot
 * ObterUsuarioESenhaBD sends PEGA_USUARIOBD and then PEGA_SENHABD on one connection and makes up
 * to TTCPKvex::Tentativas attempts. An instance can connect, send commands and disconnect, and
 * TextoStatus gives the status texts. The server counters for connections, received lines and
 * bytes sent are read only after the client call returns, so they show how many attempts each case
 * took and which commands reached the service.
 */
#include <gtest/gtest.h>

#include "db/TCrypt.h"
#include "db/TTCPKvex.h"
#include "EscutaLoopback.h"
#include "ServidorCredenciais.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <QByteArrayList>
#include <QTcpServer>
#include <QTimer>

namespace {

// A loopback port with nobody listening.
int PortaFechada() {
    // listen() with no port takes a free port chosen by the system. Closing the server at once
    // leaves that port with no listener, so a connection there is refused instead of waiting.
    QTcpServer lServidor;
    EXPECT_TRUE(lServidor.listen(QHostAddress::LocalHost));
    const int lPorta = lServidor.serverPort();
    lServidor.close();
    return lPorta;
}

const QHostAddress Local(QHostAddress::LocalHost);

class TTCPKvexFimLinha : public ::testing::TestWithParam<const char*> {};

// The parameter is the line ending the service answers with, and the client must accept both. Its
// own requests always end in CRLF, as the check on Linhas shows. One connection serves both
// commands, and the values come back still encrypted: only Criptografia(true, ...) turns them into
// plain text.
TEST_P(TTCPKvexFimLinha, ObtemUsuarioESenhaAindaCifrados) {
    ServidorCredenciais lServidor(ServidorCredenciais::Modo::Responde, GetParam());
    QString lUsuario = QStringLiteral("antigo");
    QString lSenha = QStringLiteral("antiga");

    ASSERT_TRUE(TTCPKvex::ObterUsuarioESenhaBD(Local.toString(), lServidor.Porta(), lUsuario, lSenha));
    EXPECT_EQ(lUsuario, ServidorCredenciais::Usuario);
    EXPECT_EQ(lSenha, ServidorCredenciais::Senha);
    EXPECT_EQ(TCrypt::Criptografia(true, lUsuario), QStringLiteral("SYSDBA"));
    EXPECT_EQ(TCrypt::Criptografia(true, lSenha), QStringLiteral("masterkey"));
    EXPECT_EQ(lServidor.Linhas(), QByteArrayList({"PEGA_USUARIOBD\r\n", "PEGA_SENHABD\r\n"}));
    EXPECT_EQ(lServidor.Conexoes(), 1);
}

// The name generator relies on the order of Values: index 0 is "\r\n".
INSTANTIATE_TEST_SUITE_P(CrLfOuLf, TTCPKvexFimLinha, ::testing::Values("\r\n", "\n"),
                         [](const auto& pInfo) { return std::string(pInfo.index == 0 ? "CrLf" : "Lf"); });

TEST(TTCPKvex, ConectaLeComandosEDesconectaComStatus) {
    ServidorCredenciais lServidor(ServidorCredenciais::Modo::Responde);
    TTCPKvex lCliente;
    EXPECT_FALSE(lCliente.ClienteConectado());

    ASSERT_TRUE(lCliente.ConectarCliente(Local.toString(), lServidor.Porta()));
    EXPECT_TRUE(lCliente.ClienteConectado());
    EXPECT_EQ(lCliente.Status(), QStringLiteral("Conectado"));
    // An open connection answers each request on its own, with no new connection per call.
    EXPECT_EQ(lCliente.ObterUsuarioBD(), ServidorCredenciais::Usuario);
    EXPECT_EQ(lCliente.ObterSenhaBD(), ServidorCredenciais::Senha);
    // EnviarComando keeps the second line of the answer.
    EXPECT_EQ(lCliente.EnviarComando(QStringLiteral("PEGA_SENHABD")), QStringLiteral("OK"));

    // Connecting again first drops the open connection.
    ASSERT_TRUE(lCliente.ConectarCliente(Local.toString(), lServidor.Porta()));
    // This second ConectarCliente is why the service counts 2 connections at the end, one for each
    // call.
    EXPECT_EQ(lCliente.ObterUsuarioBD(), ServidorCredenciais::Usuario);

    lCliente.DesconectarCliente();
    EXPECT_FALSE(lCliente.ClienteConectado());
    EXPECT_EQ(lCliente.Status(), QStringLiteral("Desconectado"));
    // After disconnecting, a request throws instead of returning an empty string.
    EXPECT_THROW(lCliente.ObterUsuarioBD(), std::runtime_error);
    EXPECT_EQ(lServidor.Conexoes(), 2);
}

// Bound and listening, which a client socket does not reach in these tests, fall to the generic
// text.
TEST(TTCPKvex, TextosDeStatus) {
    using S = QAbstractSocket;
    EXPECT_EQ(TTCPKvex::TextoStatus(S::HostLookupState), QStringLiteral("Resolvendo..."));
    EXPECT_EQ(TTCPKvex::TextoStatus(S::ConnectingState), QStringLiteral("Conectando..."));
    EXPECT_EQ(TTCPKvex::TextoStatus(S::ConnectedState), QStringLiteral("Conectado"));
    EXPECT_EQ(TTCPKvex::TextoStatus(S::ClosingState), QStringLiteral("Desconectando..."));
    EXPECT_EQ(TTCPKvex::TextoStatus(S::UnconnectedState), QStringLiteral("Desconectado"));
    EXPECT_EQ(TTCPKvex::TextoStatus(S::BoundState), QStringLiteral("Status não previsto"));
    EXPECT_EQ(TTCPKvex::TextoStatus(S::ListeningState), QStringLiteral("Status não previsto"));
}

// A server that answers the user name with an empty line, and one that never answers
// (each attempt then ends at the read time-out): three attempts, and the password is never
// asked.
class TTCPKvexSemUsuario : public ::testing::TestWithParam<ServidorCredenciais::Modo> {};

// Each attempt stops after PEGA_USUARIOBD, so the service gets Tentativas connections and as many
// identical lines. Values the outputs held before are cleared on this failure.
TEST_P(TTCPKvexSemUsuario, FalhaSemPedirASenha) {
    ServidorCredenciais lServidor(GetParam());
    QString lUsuario = QStringLiteral("antigo");
    QString lSenha = QStringLiteral("antiga");

    EXPECT_FALSE(TTCPKvex::ObterUsuarioESenhaBD(Local.toString(), lServidor.Porta(), lUsuario, lSenha));
    EXPECT_TRUE(lUsuario.isEmpty());
    EXPECT_TRUE(lSenha.isEmpty());
    EXPECT_EQ(lServidor.Conexoes(), TTCPKvex::Tentativas);
    EXPECT_EQ(lServidor.Linhas(), QByteArrayList(TTCPKvex::Tentativas, "PEGA_USUARIOBD\r\n"));
}

INSTANTIATE_TEST_SUITE_P(UsuarioVazioOuMudo, TTCPKvexSemUsuario,
                         ::testing::Values(ServidorCredenciais::Modo::UsuarioVazio, ServidorCredenciais::Modo::Mudo),
                         [](const auto& info) {
                             return std::string(info.param == ServidorCredenciais::Modo::Mudo ? "Mudo" : "UsuarioVazio");
                         });

TEST(TTCPKvex, PortaFechadaFalhaEAsPausasMantemOLacoDeEventos) {
    const int lPorta = PortaFechada();
    TTCPKvex lCliente;
    EXPECT_FALSE(lCliente.ConectarCliente(Local.toString(), lPorta));
    EXPECT_FALSE(lCliente.ClienteConectado());

    // The timer ticks every 100 ms during the static call's retries against the refused port. At
    // least one tick shows that the pauses between attempts let the event loop run instead of
    // blocking the thread.
    int lTiques = 0;
    QTimer lTimer;
    QObject::connect(&lTimer, &QTimer::timeout, [&lTiques] { ++lTiques; });
    lTimer.start(100);
    QString lUsuario = QStringLiteral("antigo");
    QString lSenha = QStringLiteral("antiga");

    EXPECT_FALSE(TTCPKvex::ObterUsuarioESenhaBD(Local.toString(), lPorta, lUsuario, lSenha));
    EXPECT_TRUE(lUsuario.isEmpty());
    EXPECT_TRUE(lSenha.isEmpty());
    EXPECT_GT(lTiques, 0);
}

TEST(TTCPKvex, HostVazioOuPortaInvalidaNaoTocaNasVariaveis) {
    struct Caso {
        QString host;
        int porta;
    };
    // An empty host, port 0 or port -1 is rejected before any attempt. Unlike a failure after
    // trying, it leaves the outputs with their earlier values.
    for (const Caso& lCaso :
         {Caso{QString(), TTCPKvex::PortaPadrao}, Caso{Local.toString(), 0}, Caso{Local.toString(), -1}}) {
        QString lUsuario = QStringLiteral("antigo");
        QString lSenha = QStringLiteral("antiga");
        EXPECT_FALSE(TTCPKvex::ObterUsuarioESenhaBD(lCaso.host, lCaso.porta, lUsuario, lSenha));
        EXPECT_EQ(lUsuario, QStringLiteral("antigo"));
        EXPECT_EQ(lSenha, QStringLiteral("antiga"));
    }
}

} // namespace

namespace {
// A service gone wrong: after the first command it sends one endless line (Inunda), or a
// line of 10 KB and then what a credential service would send (LinhaLonga). Counts what
// it managed to send; the client's socket buffers are all that should ever take it.
class ServidorInundacao {
public:
    enum class Modo { Inunda, LinhaLonga };

    // The thread starts in the constructor body, after every member, fEscuta and the atomics
    // included, is already built.
    explicit ServidorInundacao(Modo pModo) : fModo(pModo) {
        fThread = std::thread([this] { Rodar(); });
    }
    // Every wait in Pronto wakes each 20 ms to check fParar, so setting it lets join return.
    ~ServidorInundacao() {
        fParar = true;
        fThread.join();
    }
    int Porta() const { return fEscuta.Porta(); }
    int Conexoes() const { return fConexoes; }
    qint64 Enviados() const { return fEnviados; }

private:
    // Polls in 20 ms slices until the event is ready or fParar is set, and then returns false. For
    // POLLOUT, an error or hang-up counts as not ready. For POLLIN it still counts as ready, so
    // the next recv sees the end of the connection.
    bool Pronto(int pFd, short pEvento) {
        pollfd lPoll{pFd, pEvento, 0};
        while (!fParar)
            if (::poll(&lPoll, 1, 20) > 0)
                return (lPoll.revents & (POLLERR | POLLHUP)) == 0 || pEvento == POLLIN;
        return false;
    }
    // Reads one command of any content, up to 256 bytes, and gives up if the client sends nothing
    // or closes. LinhaLonga then sends one reply with a 10 KB line before the short lines. Inunda
    // keeps sending 64 KB blocks while the socket is writable.
    void Atender(int pFd) {
        char lComando[256];
        if (!Pronto(pFd, POLLIN) || ::recv(pFd, lComando, sizeof lComando, 0) <= 0)
            return;
        const QByteArray lBloco(64 * 1024, 'A');
        if (fModo == Modo::LinhaLonga) {
            const QByteArray lResposta = "OK\r\n" + QByteArray(10 * 1024, '7') + "\r\n" + "12345\r\nOK\r\n";
            fEnviados += ::send(pFd, lResposta.constData(), size_t(lResposta.size()), MSG_NOSIGNAL);
            // Waits for the client's next bytes or its hang-up, so the connection stays open until
            // the client has acted on the reply.
            Pronto(pFd, POLLIN);
            return;
        }
        while (Pronto(pFd, POLLOUT)) {
            const ssize_t lEnviados = ::send(pFd, lBloco.constData(), size_t(lBloco.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            // A full buffer (EAGAIN) counts as zero bytes sent, and the loop waits again. Any
            // other error ends this connection.
            if (lEnviados < 0 && errno != EAGAIN)
                return;
            fEnviados += qMax<ssize_t>(0, lEnviados);
        }
    }
    // Serves one connection at a time, to completion, and counts it before serving it.
    void Rodar() {
        while (Pronto(fEscuta.Fd(), POLLIN)) {
            const int lConexao = ::accept(fEscuta.Fd(), nullptr, nullptr);
            if (lConexao < 0)
                continue;
            ++fConexoes;
            Atender(lConexao);
            ::close(lConexao);
        }
    }

    Modo fModo;
    EscutaLoopback fEscuta;
    // These fields are atomic because the server thread writes them while the test thread reads
    // them.
    std::atomic<bool> fParar{false};
    std::atomic<int> fConexoes{0};
    std::atomic<qint64> fEnviados{0};
    std::thread fThread;
};

class TTCPKvexInundacao : public ::testing::TestWithParam<ServidorInundacao::Modo> {};
} // namespace

// What the client takes of a line is capped: more is a failed attempt, never a buffer that
// grows while the service keeps sending.
TEST_P(TTCPKvexInundacao, UmaLinhaLongaDemaisEhUmaTentativaFalha) {
    ServidorInundacao lServidor(GetParam());
    QString lUsuario, lSenha;
    EXPECT_FALSE(TTCPKvex::ObterUsuarioESenhaBD(Local.toString(), lServidor.Porta(), lUsuario, lSenha));
    EXPECT_TRUE(lSenha.isEmpty());
    EXPECT_EQ(lServidor.Conexoes(), TTCPKvex::Tentativas);
    // The limit is 32 MB per attempt. A client that kept reading the endless line would pass it,
    // while a capped one leaves the service blocked on full socket buffers far below it.
    EXPECT_LT(lServidor.Enviados(), qint64(TTCPKvex::Tentativas) * 32 * 1024 * 1024);
}

INSTANTIATE_TEST_SUITE_P(InundaOuLinhaLonga, TTCPKvexInundacao,
                         ::testing::Values(ServidorInundacao::Modo::Inunda, ServidorInundacao::Modo::LinhaLonga),
                         [](const auto& info) {
                             return std::string(info.param == ServidorInundacao::Modo::Inunda ? "Inunda" : "LinhaLonga");
                         });
