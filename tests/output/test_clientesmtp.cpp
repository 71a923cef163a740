#include "EscutaLoopback.h"
#include "output/TClienteSMTP.h"
#include "output/TMensagemEmail.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

// Mail servers that would hold a send without end: one that takes the connection and never
// says a word, one that trickles its greeting a byte at a time (never silent long enough for
// the read time-out). A send is ended by the program's flag, or by the session's overall limit.
namespace {
using namespace std::chrono_literals;

class ServidorLento {
public:
    explicit ServidorLento(bool pGotejar) : fGotejar(pGotejar) {
        fThread = std::thread([this] { Rodar(); });
    }
    ~ServidorLento() {
        fParar = true;
        fThread.join();
        if (fConexao >= 0)
            ::close(fConexao);
    }
    int Porta() const { return fEscuta.Porta(); }
    bool Conectado() const { return fConectado; }

private:
    void Rodar() {
        while (!fParar) {
            if (fConexao < 0) {
                pollfd p{fEscuta.Fd(), POLLIN, 0};
                if (::poll(&p, 1, 50) > 0) {
                    fConexao = ::accept4(fEscuta.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
                    fConectado = fConexao >= 0;
                }
                continue;
            }
            // "220" and then a byte at a time, never the end of the line.
            if (fGotejar) {
                [[maybe_unused]] const ssize_t n = ::send(fConexao, "2", 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(100ms);
        }
    }

    bool fGotejar;
    EscutaLoopback fEscuta;
    int fConexao = -1;
    std::atomic<bool> fParar{false};
    std::atomic<bool> fConectado{false};
    std::thread fThread;
};

TMensagemEmail Mensagem() {
    TMensagemEmail m;
    m.de = {QStringLiteral("Sorteio"), QStringLiteral("sorteio@hotel.example")};
    m.destinatarios << TEnderecoEmail{QStringLiteral("Gerência"), QStringLiteral("gerencia@hotel.example")};
    m.assunto = QStringLiteral("Ganhador");
    m.partes << TParteEmail{"text/plain", "ISO-8859-1", "ok", {}, {}, {}};
    return m;
}

struct Caso {
    const char* nome;
    bool gotejar;
    bool interromper; // the flag goes up once the server took the connection
    int tempoTotal;
};

class ClienteSMTPLento : public ::testing::TestWithParam<Caso> {};
} // namespace

TEST_P(ClienteSMTPLento, TheSendEndsFailedInsteadOfWaitingForTheServer) {
    const Caso& caso = GetParam();
    ServidorLento servidor(caso.gotejar);
    std::atomic<bool> flag{false};
    TClienteSMTP cliente;
    cliente.host = QStringLiteral("127.0.0.1");
    cliente.port = servidor.Porta();
    cliente.tempoTotal = caso.tempoTotal;
    cliente.interromper = &flag;
    const TMensagemEmail mensagem = Mensagem();
    auto envio = std::async(std::launch::async, [&] { return cliente.Enviar(mensagem); });
    while (!servidor.Conectado())
        std::this_thread::sleep_for(10ms);
    if (caso.interromper)
        flag = true;
    // Far below the read time-out (50 s) that alone would end it.
    ASSERT_EQ(envio.wait_for(20s), std::future_status::ready) << "the send still waits for the server";
    EXPECT_FALSE(envio.get());
    EXPECT_FALSE(cliente.UltimoErro().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ClienteSMTPLento,
                         ::testing::Values(Caso{"SilentServerInterrupted", false, true, 120000},
                                           Caso{"TricklingServerInterrupted", true, true, 120000},
                                           Caso{"TricklingServerPastTheOverallLimit", true, false, 1500}),
                         [](const auto& pInfo) { return std::string(pInfo.param.nome); });
