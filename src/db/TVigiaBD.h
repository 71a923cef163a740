#pragma once

#include <firebird/Interface.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

// Bounds every call to the database server. A Firebird 3 server has no statement time-out
// of its own, and a server that is frozen, or cut off by the network, leaves the calling
// thread waiting without limit: TCP finds a dead peer only after hours and never finds a
// stopped process whose kernel still acknowledges. A thread of this watchdog therefore
// watches each call armed here: past its limit it asks the server to cancel the call
// (fb_cancel_raise), which a slow but living server obeys at once; when even that gets no
// answer within a grace period, it closes the client's end of the connection
// (fb_cancel_abort), which makes the waiting call return with a network error.
class TVigiaBD {
public:
    using TDuracao = std::chrono::milliseconds;

    static TVigiaBD& Instancia();
    ~TVigiaBD();

    // Watches a call on pAnexo for pLimite; the ticket is for Desarmar.
    long Armar(Firebird::IAttachment* pAnexo, TDuracao pLimite);
    // The call ended. True when the watchdog had to step in.
    bool Desarmar(long pTicket);
    // The watchdog has stepped in on this call (asked the server to cancel it, or more).
    bool Interveio(long pTicket);

    // Time between the polite cancel and closing the connection.
    static TDuracao Tolerancia(TDuracao pLimite);

private:
    TVigiaBD();
    void Rodar();
    void Cancelar(Firebird::IAttachment* pAnexo, int pModo);

    using TRelogio = std::chrono::steady_clock;
    struct TItem {
        long ticket;
        Firebird::IAttachment* anexo;
        TRelogio::time_point prazo;
        TDuracao limite;
        int fase = 0;          // 0 watching, 1 cancel asked, 2 connection closed
        bool ocupado = false;  // a cancel is being sent: the attachment must stay
    };

    std::mutex fTrava;
    std::condition_variable fSinal;
    std::list<TItem> fItens;
    long fProximo = 1;
    bool fFim = false;
    std::thread fThread;
};
