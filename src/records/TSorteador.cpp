#include "records/TSorteador.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

// The kernel's generator, not Qt's system generator: on this platform Qt answers from the
// processor's RDRAND instruction, whose output nobody can audit; getrandom(2) mixes many
// sources and is what the draw's record names as its source.
quint32 TSorteador::BrutoDoKernel() {
    quint32 valor = 0;
    auto* destino = reinterpret_cast<char*>(&valor);
    size_t lidos = 0;
    while (lidos < sizeof valor) {
        const ssize_t n = getrandom(destino + lidos, sizeof valor - lidos, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("getrandom(2) falhou: o gerador do sistema não está disponível");
        }
        lidos += size_t(n);
    }
    return valor;
}

int TSorteador::Indice(int pQuantidade) {
    if (pQuantidade <= 1)
        return 0;
    return int(IndiceUniforme(quint32(pQuantidade), &TSorteador::BrutoDoKernel));
}

QString TSorteador::Fonte() {
    return QStringLiteral("getrandom(2) do kernel Linux, amostragem por rejeição");
}

quint32 TSorteador::IndiceUniforme(quint32 pQuantidade, const std::function<quint32()>& pGerador,
                                   quint64 pAmplitude) {
    if (pQuantidade <= 1)
        return 0;
    const quint64 limite = pAmplitude - pAmplitude % pQuantidade;
    quint64 bruto = pGerador();
    while (bruto >= limite)
        bruto = pGerador();
    return quint32(bruto % pQuantidade);
}
