#pragma once

#include "app/TSinalTermino.h"

#include <QObject>
#include <QString>

class TDm;

// The windowed program's care for its database beyond the windows: the desk is told once
// when a lost connection is back, and SIGTERM or SIGINT (a system shutdown, a log-out, an
// IT person's kill) end the program cleanly: what is still running is rolled back, every
// window and event loop closes, the connection detaches on the way out and the exit status
// is 0, so that the next start finds the single-copy lock free.
class TGuardaBanco : public QObject {
    Q_OBJECT
public:
    TGuardaBanco();
    ~TGuardaBanco() override;
    // The Firebird client puts its own handlers for SIGTERM and SIGINT in place when it
    // attaches, and they only shut its connections down: ours go back in after each
    // connect.
    void AposConectar();
    // Why the program can't start: which database, and why, in the desk's words.
    static QString MensagemSemBanco(const TDm& pDm);
    // A KVEX.INI that exists but can't be read, or has lines that mean nothing, is told at
    // start-up: its defaults could put a desk set up for the server on another database.
    static void AvisarConfiguracao(const TDm& pDm);

private:
    void Terminar();

    TSinalTermino fSinal;
};
