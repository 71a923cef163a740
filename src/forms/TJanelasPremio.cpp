/*
 * Registers the factories that create the lookup window and open the new-prize form; Desinstalar
 * replaces both with empty functions.
 */
#include "forms/TJanelasPremio.h"

#include "commands/TCmdPremio.h"
#include "forms/TFCadPremio.h"
#include "forms/TJanelaLocalizar.h"

void TJanelasPremio::Instalar() {
    IJanelaLocalizar::SetFabrica([] { return std::make_unique<TJanelaLocalizar>(); });
    TCmdPremio::SetJanelaNovoPremio([] { TFCadPremio::Abrir(); });
}

void TJanelasPremio::Desinstalar() {
    IJanelaLocalizar::SetFabrica({});
    TCmdPremio::SetJanelaNovoPremio({});
}
