/*
 * Adapts the TFLocalizar form to the commands layer's lookup interface: each instance loads its
 * own form when built and forwards every call to it unchanged.
 */
#include "forms/TJanelaLocalizar.h"

#include "forms/TFLocalizar.h"

TJanelaLocalizar::TJanelaLocalizar() : fJanela(TFLocalizar::Carregar()) {}

TJanelaLocalizar::~TJanelaLocalizar() = default;

void TJanelaLocalizar::Configurar(const QString& pScript, const QList<int>& pTamanhoColuna, int pColIndexStretch) {
    fJanela->Configurar(pScript, pTamanhoColuna, pColIndexStretch);
}

bool TJanelaLocalizar::Abrir(TComando* pComando) { return fJanela->Abrir(pComando); }

int TJanelaLocalizar::GetCodigoSelecionado(int pColIndexCodigo) const {
    return fJanela->GetCodigoSelecionado(pColIndexCodigo);
}
