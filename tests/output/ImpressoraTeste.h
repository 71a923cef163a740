#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

// A receipt printer for tests: a raw CUPS queue of the test's own, on the scheduler that
// the "cups" fixture runs, whose device is a listener on loopback standing for a port-9100
// printer. Every job arrives as one connection; the bytes it carries are what the
// printer would have printed. pServidor names the fixture's scheduler: "cups", or
// "cups_poucos", whose job limit is 5.
class ImpressoraTeste {
public:
    explicit ImpressoraTeste(const QString& pServidor = QStringLiteral("cups"));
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

    // A slow printer: from now on a thread of its own takes every job, pPausaMs after the
    // last one ended, and keeps its bytes.
    void ReceberDevagar(int pPausaMs);
    // The jobs that thread took, once pQuantidade have come or pEsperaMs has passed.
    QList<QByteArray> Recebidos(int pQuantidade, int pEsperaMs = 30000);

    // Points this process's CUPS clients at the fixture's scheduler; false when it is not
    // running.
    static bool UsarServidorDeTeste(const QString& pServidor = QStringLiteral("cups"));
    static QString Socket(const QString& pServidor = QStringLiteral("cups"));
    // A queue name that no test creates.
    static QString NomeInexistente();

private:
    bool Lpadmin(const QStringList& pArgumentos) const;
    QByteArray LerAteFim(int pConexao, int pEsperaMs);

    QString fServidor;
    QString fNome;
    int fEscuta = -1;
    int fPorta = 0;
    bool fCriada = false;
    std::thread fLeitor;
    std::atomic<bool> fParar{false};
    std::mutex fMutex;
    QList<QByteArray> fRecebidos;
};

// Tests that print need the scheduler: under CI its absence fails them, elsewhere it
// skips them.
#define EXIGIR_CUPS_EM(pServidor)                                                         \
    do {                                                                                  \
        if (!ImpressoraTeste::UsarServidorDeTeste(pServidor)) {                           \
            if (qEnvironmentVariableIsSet("CI"))                                          \
                FAIL() << "CUPS scheduler not running at " << ImpressoraTeste::Socket(pServidor).toStdString(); \
            GTEST_SKIP() << "CUPS scheduler not running (run through ctest)";             \
        }                                                                                 \
    } while (0)
#define EXIGIR_CUPS() EXIGIR_CUPS_EM(QStringLiteral("cups"))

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
