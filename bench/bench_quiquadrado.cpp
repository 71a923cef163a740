// Uniformity of the draw's pick with the kernel's generator: 1,000,000 picks among 100
// candidates, chi-square with 99 degrees of freedom and its p-value (which must be at
// least 0.01). Also prints the cost of one pick against the floor of one raw read of the
// kernel's generator, measured in the same run.

#include "records/TSorteador.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Regularised upper incomplete gamma Q(a, x): series below a + 1, continued fraction above.
double GamaSuperior(double a, double x) {
    const double lnPrefixo = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1) {
        double termo = 1 / a, soma = termo;
        for (int n = 1; n < 1000; ++n) {
            termo *= x / (a + n);
            soma += termo;
            if (termo < soma * 1e-15)
                break;
        }
        return 1 - soma * std::exp(lnPrefixo);
    }
    double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        c = b + an / c;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15)
            break;
    }
    return std::exp(lnPrefixo) * h;
}

template <typename F> double NanossegundosPorChamada(int pVezes, F pFuncao) {
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < pVezes; ++i)
        pFuncao();
    const std::chrono::duration<double, std::nano> gasto = std::chrono::steady_clock::now() - inicio;
    return gasto.count() / pVezes;
}
} // namespace

int main() {
    constexpr int kCandidatos = 100;
    constexpr int kSorteios = 1000000;
    std::vector<long> contagem(kCandidatos, 0);
    const double porSorteio =
        NanossegundosPorChamada(kSorteios, [&] { ++contagem[size_t(TSorteador::Indice(kCandidatos))]; });
    volatile quint32 sumidouro = 0;
    const double porLeitura = NanossegundosPorChamada(kSorteios, [&] { sumidouro = sumidouro ^ TSorteador::BrutoDoKernel(); });
    const double esperado = double(kSorteios) / kCandidatos;
    double qui2 = 0;
    for (const long n : contagem)
        qui2 += (n - esperado) * (n - esperado) / esperado;
    const double p = GamaSuperior((kCandidatos - 1) / 2.0, qui2 / 2);
    std::printf("sorteios: %d entre %d candidatos (getrandom)\n", kSorteios, kCandidatos);
    std::printf("qui-quadrado: %.3f com %d graus de liberdade; p = %.4f (%s)\n", qui2, kCandidatos - 1, p,
                p >= 0.01 ? "uniforme a 1%" : "NAO UNIFORME");
    std::printf("custo por sorteio: %.0f ns = %.2f leituras brutas do kernel (%.0f ns cada)\n", porSorteio,
                porSorteio / porLeitura, porLeitura);
    return p >= 0.01 ? 0 : 1;
}
