/*
 * Keeps one process-wide frozen moment behind a mutex; Agora returns it while it is valid and the
 * system clock otherwise, and Hoje and HoraAtual each take a fresh Agora.
 */
#include "util/TRelogio.h"

#include <mutex>

namespace {
std::mutex gTrava;
QDateTime gFixo; // null while the system clock is in use
} // namespace

QDateTime TRelogio::Agora() {
    std::lock_guard lock(gTrava);
    return gFixo.isValid() ? gFixo : QDateTime::currentDateTime();
}

QDate TRelogio::Hoje() { return Agora().date(); }

QTime TRelogio::HoraAtual() { return Agora().time(); }

void TRelogio::Fixar(const QDateTime& pMomento) {
    std::lock_guard lock(gTrava);
    gFixo = pMomento;
}

void TRelogio::Liberar() {
    std::lock_guard lock(gTrava);
    // A default QDateTime is invalid, so this puts Agora back on the system clock.
    gFixo = QDateTime();
}
