#include <gtest/gtest.h>

#include "db/TCrypt.h"
#include "db/TTCPKvex.h"

#include <arpa/inet.h>
#include <netinet/in.h>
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

// A credential server on loopback, on its own thread with blocking sockets, so that it
// answers while the client blocks the test's thread. For each command it sends two
// lines: "OK" and the user name for PEGA_USUARIOBD, the password and "OK" for
// PEGA_SENHABD.
class ServidorCredenciais {
public:
    enum class Modo { Responde, UsuarioVazio, Mudo };

    explicit ServidorCredenciais(Modo pModo, QByteArray pFimLinha = "\r\n")
        : fModo(pModo), fFimLinha(std::move(pFimLinha)) {
        fEscuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in lEndereco{};
        lEndereco.sin_family = AF_INET;
        lEndereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        lEndereco.sin_port = 0;
        socklen_t lTam = sizeof(lEndereco);
        if (fEscuta < 0 || ::bind(fEscuta, reinterpret_cast<sockaddr*>(&lEndereco), sizeof(lEndereco)) != 0 ||
            ::listen(fEscuta, 8) != 0 ||
            ::getsockname(fEscuta, reinterpret_cast<sockaddr*>(&lEndereco), &lTam) != 0)
            throw std::runtime_error("servidor de teste não abriu");
        fPorta = ntohs(lEndereco.sin_port);
        fThread = std::thread([this] { Rodar(); });
    }

    ~ServidorCredenciais() {
        fParar = true;
        fThread.join();
        ::close(fEscuta);
    }

    int Porta() const { return fPorta; }
    int Conexoes() const { return fConexoes; }
    // Each line received, with its line end.
    QByteArrayList Linhas() const {
        std::lock_guard lTrava(fTrava);
        return fLinhas;
    }

    static inline const QString Usuario = TCrypt::Encrypt(QStringLiteral("SYSDBA"));
    static inline const QString Senha = TCrypt::Encrypt(QStringLiteral("masterkey"));

private:
    // Waits until fd is readable; false when the server is stopping.
    bool Esperar(int pFd) {
        pollfd lPoll{pFd, POLLIN, 0};
        while (!fParar) {
            if (::poll(&lPoll, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Enviar(int pFd, const QByteArray& pLinha1, const QByteArray& pLinha2) {
        const QByteArray lDados = pLinha1 + fFimLinha + pLinha2 + fFimLinha;
        ::send(pFd, lDados.constData(), size_t(lDados.size()), MSG_NOSIGNAL);
    }

    void Responder(int pFd, const QByteArray& pComando) {
        if (fModo == Modo::Mudo)
            return;
        if (pComando == "PEGA_USUARIOBD")
            Enviar(pFd, "OK", fModo == Modo::UsuarioVazio ? QByteArray() : Usuario.toLatin1());
        else if (pComando == "PEGA_SENHABD")
            Enviar(pFd, Senha.toLatin1(), "OK");
        else
            Enviar(pFd, "ERRO", "ERRO");
    }

    void Atender(int pFd) {
        QByteArray lBuffer;
        char lBloco[512];
        while (Esperar(pFd)) {
            const ssize_t lLidos = ::recv(pFd, lBloco, sizeof(lBloco), 0);
            if (lLidos <= 0)
                return;
            lBuffer.append(lBloco, lLidos);
            qsizetype lFim;
            while ((lFim = lBuffer.indexOf('\n')) >= 0) {
                const QByteArray lLinha = lBuffer.left(lFim + 1);
                lBuffer.remove(0, lFim + 1);
                {
                    std::lock_guard lTrava(fTrava);
                    fLinhas.append(lLinha);
                }
                Responder(pFd, lLinha.trimmed());
            }
        }
    }

    void Rodar() {
        while (Esperar(fEscuta)) {
            const int lConexao = ::accept(fEscuta, nullptr, nullptr);
            if (lConexao < 0)
                continue;
            ++fConexoes;
            Atender(lConexao);
            ::close(lConexao);
        }
    }

    Modo fModo;
    QByteArray fFimLinha;
    int fEscuta = -1;
    int fPorta = 0;
    std::atomic<bool> fParar{false};
    std::atomic<int> fConexoes{0};
    mutable std::mutex fTrava;
    QByteArrayList fLinhas;
    std::thread fThread;
};

// A loopback port with nobody listening.
int PortaFechada() {
    QTcpServer lServidor;
    EXPECT_TRUE(lServidor.listen(QHostAddress::LocalHost));
    const int lPorta = lServidor.serverPort();
    lServidor.close();
    return lPorta;
}

const QHostAddress Local(QHostAddress::LocalHost);

class TTCPKvexFimLinha : public ::testing::TestWithParam<const char*> {};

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

INSTANTIATE_TEST_SUITE_P(CrLfOuLf, TTCPKvexFimLinha, ::testing::Values("\r\n", "\n"),
                         [](const auto& pInfo) { return std::string(pInfo.index == 0 ? "CrLf" : "Lf"); });

TEST(TTCPKvex, ConectaLeComandosEDesconectaComStatus) {
    ServidorCredenciais lServidor(ServidorCredenciais::Modo::Responde);
    TTCPKvex lCliente;
    EXPECT_FALSE(lCliente.ClienteConectado());

    ASSERT_TRUE(lCliente.ConectarCliente(Local.toString(), lServidor.Porta()));
    EXPECT_TRUE(lCliente.ClienteConectado());
    EXPECT_EQ(lCliente.Status(), QStringLiteral("Conectado"));
    EXPECT_EQ(lCliente.ObterUsuarioBD(), ServidorCredenciais::Usuario);
    EXPECT_EQ(lCliente.ObterSenhaBD(), ServidorCredenciais::Senha);
    // EnviarComando keeps the second line of the answer.
    EXPECT_EQ(lCliente.EnviarComando(QStringLiteral("PEGA_SENHABD")), QStringLiteral("OK"));

    // Connecting again first drops the open connection.
    ASSERT_TRUE(lCliente.ConectarCliente(Local.toString(), lServidor.Porta()));
    EXPECT_EQ(lCliente.ObterUsuarioBD(), ServidorCredenciais::Usuario);

    lCliente.DesconectarCliente();
    EXPECT_FALSE(lCliente.ClienteConectado());
    EXPECT_EQ(lCliente.Status(), QStringLiteral("Desconectado"));
    EXPECT_THROW(lCliente.ObterUsuarioBD(), std::runtime_error);
    EXPECT_EQ(lServidor.Conexoes(), 2);
}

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

TEST(TTCPKvex, UsuarioVazioNaoPedeASenha) {
    ServidorCredenciais lServidor(ServidorCredenciais::Modo::UsuarioVazio);
    QString lUsuario = QStringLiteral("antigo");
    QString lSenha = QStringLiteral("antiga");

    EXPECT_FALSE(TTCPKvex::ObterUsuarioESenhaBD(Local.toString(), lServidor.Porta(), lUsuario, lSenha));
    EXPECT_TRUE(lUsuario.isEmpty());
    EXPECT_TRUE(lSenha.isEmpty());
    EXPECT_EQ(lServidor.Conexoes(), TTCPKvex::Tentativas);
    EXPECT_EQ(lServidor.Linhas(), QByteArrayList(TTCPKvex::Tentativas, "PEGA_USUARIOBD\r\n"));
}

TEST(TTCPKvex, ServidorMudoFalhaPeloTempoDeLeitura) {
    ServidorCredenciais lServidor(ServidorCredenciais::Modo::Mudo);
    QString lUsuario = QStringLiteral("antigo");
    QString lSenha = QStringLiteral("antiga");

    EXPECT_FALSE(TTCPKvex::ObterUsuarioESenhaBD(Local.toString(), lServidor.Porta(), lUsuario, lSenha));
    EXPECT_TRUE(lUsuario.isEmpty());
    EXPECT_TRUE(lSenha.isEmpty());
    EXPECT_EQ(lServidor.Conexoes(), TTCPKvex::Tentativas);
    EXPECT_EQ(lServidor.Linhas(), QByteArrayList(TTCPKvex::Tentativas, "PEGA_USUARIOBD\r\n"));
}

TEST(TTCPKvex, PortaFechadaFalhaEAsPausasMantemOLacoDeEventos) {
    const int lPorta = PortaFechada();
    TTCPKvex lCliente;
    EXPECT_FALSE(lCliente.ConectarCliente(Local.toString(), lPorta));
    EXPECT_FALSE(lCliente.ClienteConectado());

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
