#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// A receipt printer for tests: a raw CUPS queue of the test's own, on the scheduler that
// the "cups" fixture runs, whose device is a listener on loopback standing for a port-9100
// printer. Every job arrives as one connection; the bytes it carries are what the
// printer would have printed.
class ImpressoraTeste {
public:
    ImpressoraTeste();
    ~ImpressoraTeste();
    ImpressoraTeste(const ImpressoraTeste&) = delete;
    ImpressoraTeste& operator=(const ImpressoraTeste&) = delete;

    QString Nome() const { return fNome; }
    bool Criada() const { return fCriada; }
    // Makes this queue the scheduler's default destination.
    bool TornarPadrao() const;

    // The bytes of the next job, or nothing when none arrives within pEsperaMs (a guard
    // against a hung test, not a measure).
    std::optional<QByteArray> ProximoTrabalho(int pEsperaMs = 15000);

    // Points this process's CUPS clients at the fixture's scheduler; false when it is not
    // running.
    static bool UsarServidorDeTeste();
    static QString Socket();
    // A queue name that no test creates.
    static QString NomeInexistente();

private:
    static bool Lpadmin(const QStringList& pArgumentos);
    QByteArray LerAteFim(int pConexao, int pEsperaMs);

    QString fNome;
    int fEscuta = -1;
    int fPorta = 0;
    bool fCriada = false;
};

// Tests that print need the scheduler: under CI its absence fails them, elsewhere it
// skips them.
#define EXIGIR_CUPS()                                                                     \
    do {                                                                                  \
        if (!ImpressoraTeste::UsarServidorDeTeste()) {                                    \
            if (qEnvironmentVariableIsSet("CI"))                                          \
                FAIL() << "CUPS scheduler not running at " << ImpressoraTeste::Socket().toStdString(); \
            GTEST_SKIP() << "CUPS scheduler not running (run through ctest)";             \
        }                                                                                 \
    } while (0)

// Readable failures: texts as text, printer bytes with their control codes escaped.
inline void PrintTo(const QString& pTexto, std::ostream* pSaida) { *pSaida << '"' << pTexto.toStdString() << '"'; }
inline void PrintTo(const QByteArray& pBytes, std::ostream* pSaida) {
    *pSaida << '"';
    for (const char c : pBytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127 && c != '\\')
            *pSaida << c;
        else
            *pSaida << "\\x" << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
    }
    *pSaida << '"';
}
