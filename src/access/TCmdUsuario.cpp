/*
 * Keeps the process's active user in one static instance made on first use; each SetUsuario frees
 * the previous user, and asking for the code with nobody set throws.
 */
#include "access/TCmdUsuario.h"

#include <stdexcept>

TCmdUsuario& TCmdUsuario::GetInstance() {
    static TCmdUsuario instancia;
    return instancia;
}

void TCmdUsuario::SetUsuario(std::unique_ptr<TUsuario> pUsuario) { fUsuario = std::move(pUsuario); }

void TCmdUsuario::SetUsuario(int pUsuarioCod) { fUsuario = std::make_unique<TUsuario>(pUsuarioCod); }

void TCmdUsuario::DesativaUsuario() { fUsuario.reset(); }

int TCmdUsuario::GetUsuarioAtivo() const {
    if (!fUsuario)
        throw std::logic_error("no active user");
    return fUsuario->Codigo();
}
