#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// A listening TCP socket on a free loopback port, closed with its owner. The test servers
// that run on threads of their own (blocking sockets) listen on one; close-on-exec keeps a
// program a test starts from holding the port.
class EscutaLoopback {
public:
    EscutaLoopback() {
        fFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in lEndereco{};
        lEndereco.sin_family = AF_INET;
        lEndereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lTam = sizeof(lEndereco);
        if (fFd < 0 || ::bind(fFd, reinterpret_cast<sockaddr*>(&lEndereco), sizeof(lEndereco)) != 0 ||
            ::listen(fFd, 8) != 0 || ::getsockname(fFd, reinterpret_cast<sockaddr*>(&lEndereco), &lTam) != 0) {
            if (fFd >= 0)
                ::close(fFd);
            throw std::runtime_error("servidor de teste não abriu");
        }
        fPorta = ntohs(lEndereco.sin_port);
    }
    ~EscutaLoopback() { ::close(fFd); }
    EscutaLoopback(const EscutaLoopback&) = delete;
    EscutaLoopback& operator=(const EscutaLoopback&) = delete;

    int Fd() const { return fFd; }
    int Porta() const { return fPorta; }

private:
    int fFd = -1;
    int fPorta = 0;
};
