/*
 * Runs one watchdog thread for the process that cancels Firebird calls running past their limit.
 * Armar records an attachment with a deadline and returns a ticket; Desarmar removes it and
 * reports whether the watchdog stepped in. Rodar scans the list under fTrava: an overdue call
 * first gets fb_cancel_raise, then, after Tolerancia more, fb_cancel_abort, and after that it is
 * left alone. fSinal wakes Desarmar callers waiting for a cancel to finish, and wakes the thread
 * at shutdown.
 */
#include "db/TVigiaBD.h"

#include "db/TFirebird.h"

#include <algorithm>
#include <ibase.h>

namespace {
constexpr std::chrono::seconds kRonda(1);
} // namespace

TVigiaBD& TVigiaBD::Instancia() {
    // Built on first use, which starts the thread; the destructor joins it at program exit.
    static TVigiaBD vigia;
    return vigia;
}

TVigiaBD::TVigiaBD() : fThread([this] { Rodar(); }) {}

TVigiaBD::~TVigiaBD() {
    {
        std::lock_guard trava(fTrava);
        // Set under the lock so the thread cannot check the flag and then sleep through the
        // notification.
        fFim = true;
    }
    fSinal.notify_all();
    fThread.join();
}

TVigiaBD::TDuracao TVigiaBD::Tolerancia(TDuracao pLimite) {
    // A 300 ms limit gets 1 s of grace and a 10 s limit gets 5 s.
    return std::clamp(pLimite, TDuracao(1000), TDuracao(5000));
}

long TVigiaBD::Armar(Firebird::IAttachment* pAnexo, TDuracao pLimite) {
    std::lock_guard trava(fTrava);
    const long ticket = fProximo++;
    // No wake-up here: the watchdog looks at its calls every second anyway, and a call to
    // the server is armed and disarmed thousands of times a second in a coupon run.
    fItens.push_back(TItem{ticket, pAnexo, TRelogio::now() + pLimite, pLimite});
    return ticket;
}

bool TVigiaBD::Desarmar(long pTicket) {
    std::unique_lock trava(fTrava);
    // The list may change while waiting, so the search is repeated after every wake-up.
    for (;;) {
        const auto it = std::find_if(fItens.begin(), fItens.end(), [&](const TItem& i) { return i.ticket == pTicket; });
        if (it == fItens.end())
            return false;
        // The attachment may be detached as soon as this returns: never while a cancel
        // on it is still being sent.
        if (it->ocupado) {
            fSinal.wait(trava);
            continue;
        }
        // A nonzero phase means at least one cancel was sent.
        const bool interveio = it->fase > 0;
        fItens.erase(it);
        return interveio;
    }
}

bool TVigiaBD::Interveio(long pTicket) {
    std::lock_guard trava(fTrava);
    for (const TItem& i : fItens)
        if (i.ticket == pTicket)
            return i.fase > 0;
    return false;
}

void TVigiaBD::Cancelar(Firebird::IAttachment* pAnexo, int pModo) {
    Firebird::IStatus* status = TFirebird::Master()->getStatus();
    // CheckStatusWrapper does not throw, so a refused cancel is simply ignored on the watchdog
    // thread.
    Firebird::CheckStatusWrapper st(status);
    pAnexo->cancelOperation(&st, pModo);
    status->dispose();
}

void TVigiaBD::Rodar() {
    std::unique_lock trava(fTrava);
    while (!fFim) {
        auto proximo = TRelogio::time_point::max();
        TItem* vencido = nullptr;
        const auto agora = TRelogio::now();
        for (TItem& i : fItens) {
            // Items being cancelled right now, or already aborted, are skipped.
            if (i.ocupado || i.fase >= 2)
                continue;
            if (i.prazo <= agora) {
                vencido = &i;
                break;
            }
            proximo = std::min(proximo, i.prazo);
        }
        if (!vencido) {
            // Wakes at the nearest deadline, but at least once a second, because Armar sends no
            // notification.
            fSinal.wait_until(trava, std::min(proximo, agora + kRonda));
            continue;
        }
        TItem& item = *vencido;
        // With a 10 s limit, the raise goes out at 10 s and the abort at 15 s.
        const int modo = item.fase == 0 ? fb_cancel_raise : fb_cancel_abort;
        item.fase++;
        item.prazo = TRelogio::now() + Tolerancia(item.limite);
        item.ocupado = true;
        // The lock is released during the cancel so other threads can keep arming; ocupado makes
        // Desarmar wait instead of erasing this item.
        trava.unlock();
        Cancelar(item.anexo, modo);
        trava.lock();
        item.ocupado = false;
        fSinal.notify_all();
    }
}
