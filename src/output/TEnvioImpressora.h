#pragma once

#include "output/TFalhaImpressora.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TRAWPrinter;

// Sends a run of printouts (each one's bytes exactly as the printer gets them) to a raw
// printer queue from a thread of its own, so that the desk never waits on the print
// server with its windows frozen: while the caller waits here the event loop keeps
// turning.
//
// Printouts travel a batch to a job (the paper cut at the end of each one separates them
// on paper): a long run never meets the server's job limit one job a printout, and when
// the queue is full anyway the sending waits for it to drain instead of losing printouts.
// After the first failure nothing more is sent; what reached the queue is always the
// first printouts given, whole.
class TEnvioImpressora {
public:
    // An empty printer name sends to the print server's default destination.
    TEnvioImpressora(const QString& pImpressora, const QString& pTitulo);
    // Cancels whatever is still going and waits for the thread (bounded by the printer's
    // own limits).
    ~TEnvioImpressora();
    TEnvioImpressora(const TEnvioImpressora&) = delete;
    TEnvioImpressora& operator=(const TEnvioImpressora&) = delete;

    // Asked while waiting; true cancels the sending (the progress window's "Cancelar").
    void SetCancelado(std::function<bool()> pCancelado) { fPerguntaCancelado = std::move(pCancelado); }

    // Queues one printout; may wait, with the event loop turning, while many are queued.
    // False once the sending has stopped: nothing more is taken.
    bool Enviar(const QByteArray& pImpresso);
    // No more printouts: waits until every one is in the printer queue or the sending
    // stopped. The answer is how many printouts, from the first, reached the queue whole.
    int Concluir();
    // Stops at once: the job being sent is taken out of the queue.
    void Cancelar();

    TFalhaImpressora Falha() const;
    QString Detalhe() const;
    // The printer the printouts went to (the default destination's name when none was given).
    QString Impressora() const;

    // Printouts a job; how long a full queue may keep refusing jobs before the run is
    // given up, in milliseconds.
    static int PorTrabalho();
    static void SetPorTrabalho(int pQuantidade);
    static int EsperaFila();
    static void SetEsperaFila(int pMs);

private:
    void Trabalhar();
    bool ProximoImpresso(QByteArray& pImpresso);
    bool AbrirTrabalho(TRAWPrinter& pImpressora);
    bool Cancelado() const;
    bool FecharTrabalho(TRAWPrinter& pImpressora, int& pNoTrabalho);
    // Keeps the event loop turning until pPronto holds or the user cancels.
    void Esperar(const std::function<bool()>& pPronto);

    QString fImpressora;
    QString fTitulo;
    std::function<bool()> fPerguntaCancelado;

    mutable std::mutex fMutex;
    std::condition_variable fSinal;
    std::deque<QByteArray> fFila;
    bool fSemMais = false;
    bool fParado = false;
    bool fCancelado = false;
    int fConfirmados = 0;
    TFalhaImpressora fFalha = TFalhaImpressora::Nenhuma;
    QString fDetalhe;
    TRAWPrinter* fAtual = nullptr; // the thread's printer, for Cancelar
    std::thread fThread;
};
