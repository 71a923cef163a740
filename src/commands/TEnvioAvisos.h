#pragma once

#include "commands/TAvisoSorteio.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QThread;

// Sends the winner notices away from the thread that runs the draws. A mail server that
// accepts and never answers holds a send for the whole of its time-outs; on the window's
// thread that froze the desk and every refresh of the draw server. Here the hotel's
// settings and the message are read on the calling thread (the database stays on it) and
// only the SMTP session runs on a thread of its own, one notice at a time; its result comes
// back through the event loop and is written to the notice's record. A notice that fails
// stays pending and is sent again by EnviarPendentes.
//
// One instance per program run, made by the start-up once the event loop can run; while
// none exists, notices are sent on the calling thread, as a command-line tool would.
class TEnvioAvisos : public QObject {
    Q_OBJECT
public:
    TEnvioAvisos();
    // Gives a send under way a moment to finish, then interrupts it (its notice stays
    // pending): the program's end never waits for a slow mail server.
    ~TEnvioAvisos() override;

    static TEnvioAvisos* Instancia();

    // Queues the notice unless it is queued or being sent already.
    void Enviar(const TAvisoSorteio& pAviso);
    // Queues every pending notice that nobody is sending.
    void EnviarPendentes();
    bool Ocupado() const { return fEmCurso != 0 || !fFila.isEmpty(); }

    // The whole attempt on the calling thread; the record follows the result. True when sent.
    static bool EnviarAgora(const TAvisoSorteio& pAviso, QString* pErro = nullptr);

signals:
    // A notice handed over by the draw that produced it (not a retry).
    void Recebido(const TAvisoSorteio& pAviso);
    void Concluido(int pSorteio, bool pEnviado, const QString& pErro);

private:
    struct TTentativa;
    void Proximo();
    void Terminar(int pSorteio, bool pEnviado, const QString& pErro);
    bool NaFila(int pSorteio) const;

    QList<TAvisoSorteio> fFila;
    int fEmCurso = 0;
    std::shared_ptr<TTentativa> fAtual;
    std::unique_ptr<QThread> fHilo;
};
