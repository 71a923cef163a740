/*
 * Keeps a per-thread stack of calls in progress, linked through fAnterior. The watchdog is armed
 * only for the outermost call on each connection.
 */
#include "db/TChamadaBD.h"

#include "db/TConexao.h"
#include "db/TVigiaBD.h"

namespace {
thread_local TChamadaBD* tlAtual = nullptr;
} // namespace

TChamadaBD::TChamadaBD(TConexao* pConexao) : fConexao(pConexao), fAnterior(tlAtual) {
    tlAtual = this;
    // An outer call on the same connection already times this one, so no ticket is taken.
    for (const TChamadaBD* c = fAnterior; c; c = c->fAnterior)
        if (c->fConexao == fConexao)
            return;
    if (fConexao && fConexao->Connected() && !fConexao->Perdida() && fConexao->TempoComando() > 0)
        fTicket = TVigiaBD::Instancia().Armar(fConexao->Handle(),
                                              std::chrono::seconds(fConexao->TempoComando()));
}

TChamadaBD::~TChamadaBD() {
    // Pops back to the outer call. This needs objects to be destroyed in the reverse order of
    // their creation.
    tlAtual = fAnterior;
    if (fTicket)
        TVigiaBD::Instancia().Desarmar(fTicket);
}

TChamadaBD* TChamadaBD::Atual() { return tlAtual; }

bool TChamadaBD::Esgotada() const {
    for (const TChamadaBD* c = this; c; c = c->fAnterior)
        if (c->fConexao == fConexao && c->fTicket)
            return TVigiaBD::Instancia().Interveio(c->fTicket);
    return false;
}
