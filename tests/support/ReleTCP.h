#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// A TCP relay on loopback in front of a real server, on its own thread: the program under
// test connects to the relay, which passes the bytes on. It stands for the network and the
// server's state without touching the server that other tests share: Congelar stops
// passing bytes (a frozen server or a cut network: connections are taken by the kernel and
// never answered), Cortar closes every connection (a server restart), Desligar also stops
// listening (a server that is down) until Ligar.
class ReleTCP {
public:
    explicit ReleTCP(int pPortaDestino) : fDestino(pPortaDestino) {
        Escutar(0);
        fThread = std::thread([this] { Rodar(); });
    }
    ~ReleTCP() {
        fParar = true;
        fThread.join();
        FecharTudo();
    }
    int Porta() const { return fPorta; }
    void Congelar(bool pCongelado = true) { fCongelado = pCongelado; }
    void Cortar() { Pedir(Pedido::Cortar); }
    void Desligar() { Pedir(Pedido::Desligar); }
    void Ligar() { Pedir(Pedido::Ligar); }

private:
    enum class Pedido { Nenhum, Cortar, Desligar, Ligar };
    struct Par {
        int cliente, servidor;
    };

    void Pedir(Pedido p) {
        fPedido = p;
        while (fPedido != Pedido::Nenhum)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void Escutar(int pPorta) {
        // Not inherited by a program the test starts: a copy of the listening socket there
        // would keep the port taken by the kernel while the relay is switched off.
        fEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int sim = 1;
        ::setsockopt(fEscuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        sockaddr_in e = Endereco(pPorta);
        socklen_t t = sizeof e;
        if (::bind(fEscuta, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 || ::listen(fEscuta, 16) != 0 ||
            ::getsockname(fEscuta, reinterpret_cast<sockaddr*>(&e), &t) != 0)
            throw std::runtime_error("relay did not listen");
        fPorta = ntohs(e.sin_port);
    }
    static sockaddr_in Endereco(int pPorta) {
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        e.sin_port = htons(uint16_t(pPorta));
        return e;
    }
    void CortarPares() {
        for (const Par& p : fPares) {
            ::close(p.cliente);
            ::close(p.servidor);
        }
        fPares.clear();
    }
    void FecharTudo() {
        CortarPares();
        if (fEscuta >= 0)
            ::close(fEscuta);
        fEscuta = -1;
    }
    void Atender() {
        switch (fPedido.load()) {
        case Pedido::Cortar: CortarPares(); break;
        case Pedido::Desligar: FecharTudo(); break;
        case Pedido::Ligar: Escutar(fPorta); break;
        case Pedido::Nenhum: return;
        }
        fPedido = Pedido::Nenhum;
    }
    void Aceitar() {
        const int c = ::accept4(fEscuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in e = Endereco(fDestino);
        if (::connect(s, reinterpret_cast<const sockaddr*>(&e), sizeof e) != 0) {
            ::close(c);
            ::close(s);
            return;
        }
        fPares.push_back({c, s});
    }
    // False when either side closed: the pair is closed whole.
    static bool Passar(int pDe, int pPara) {
        char bloco[65536];
        const ssize_t n = ::recv(pDe, bloco, sizeof bloco, 0);
        if (n <= 0)
            return false;
        for (ssize_t enviados = 0; enviados < n;) {
            const ssize_t k = ::send(pPara, bloco + enviados, size_t(n - enviados), MSG_NOSIGNAL);
            if (k <= 0)
                return false;
            enviados += k;
        }
        return true;
    }
    void Rodar() {
        while (!fParar) {
            Atender();
            std::vector<pollfd> fds;
            if (fEscuta >= 0 && !fCongelado)
                fds.push_back({fEscuta, POLLIN, 0});
            if (!fCongelado)
                for (const Par& p : fPares) {
                    fds.push_back({p.cliente, POLLIN, 0});
                    fds.push_back({p.servidor, POLLIN, 0});
                }
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            for (const pollfd& f : fds) {
                if (!f.revents)
                    continue;
                if (f.fd == fEscuta) {
                    Aceitar();
                    continue;
                }
                for (size_t i = 0; i < fPares.size(); ++i) {
                    const Par p = fPares[i];
                    if (f.fd != p.cliente && f.fd != p.servidor)
                        continue;
                    if (!Passar(f.fd, f.fd == p.cliente ? p.servidor : p.cliente)) {
                        ::close(p.cliente);
                        ::close(p.servidor);
                        fPares.erase(fPares.begin() + long(i));
                    }
                    break;
                }
            }
        }
    }

    int fDestino;
    int fEscuta = -1;
    int fPorta = 0;
    std::vector<Par> fPares;
    std::atomic<bool> fParar{false};
    std::atomic<bool> fCongelado{false};
    std::atomic<Pedido> fPedido{Pedido::Nenhum};
    std::thread fThread;
};
