#include "commands/IJanelaLocalizar.h"

#include <stdexcept>

namespace {
// Empty until the windows layer calls SetFabrica; Criar throws while it stays empty.
IJanelaLocalizar::TFabrica gFabrica;
} // namespace

void IJanelaLocalizar::SetFabrica(TFabrica pFabrica) { gFabrica = std::move(pFabrica); }

std::unique_ptr<IJanelaLocalizar> IJanelaLocalizar::Criar() {
    if (!gFabrica)
        throw std::logic_error("Janela de localização não instalada.");
    return gFabrica();
}
