/*
 * Forwards process signals through a self-pipe shared by every instance: AoSinal writes one byte
 * per signal, and the notifier on the read end calls Ler in the event loop, which emits Terminar.
 */
#include "app/TSinalTermino.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
int gPipe[2] = {-1, -1};

extern "C" void AoSinal(int pSinal) {
    // The handler only writes, and restores errno so the interrupted code sees it unchanged; the
    // pipe is non-blocking, so a full pipe drops the byte instead of stalling the handler.
    const int erro = errno;
    const unsigned char n = static_cast<unsigned char>(pSinal);
    [[maybe_unused]] const ssize_t r = ::write(gPipe[1], &n, 1);
    errno = erro;
}
} // namespace

TSinalTermino::TSinalTermino(std::initializer_list<int> pSinais, QObject* pPai) : QObject(pPai), fSinais(pSinais) {
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("TSinalTermino: pipe2 failed");
    fNotificador = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    connect(fNotificador.get(), &QSocketNotifier::activated, this, &TSinalTermino::Ler);
    for (int s : fSinais) {
        struct sigaction anterior {};
        sigaction(s, nullptr, &anterior);
        fAnteriores << anterior;
    }
    Instalar();
}

TSinalTermino::~TSinalTermino() {
    for (int i = 0; i < fSinais.size(); ++i)
        sigaction(fSinais[i], &fAnteriores[i], nullptr);
    fNotificador.reset();
}

void TSinalTermino::Instalar() {
    struct sigaction acao {};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int s : fSinais)
        sigaction(s, &acao, nullptr);
}

void TSinalTermino::Ler() {
    unsigned char n = 0;
    // Reads until the non-blocking pipe is empty, emitting once for each signal that arrived.
    while (::read(gPipe[0], &n, 1) == 1) {
        fRecebido = n;
        emit Terminar(n);
    }
}
