#pragma once

#include "commands/IJanelaLocalizar.h"

#include <memory>

class TFLocalizar;

// The lookup window behind the record lookups of the commands layer.
class TJanelaLocalizar : public IJanelaLocalizar {
public:
    TJanelaLocalizar();
    ~TJanelaLocalizar() override;

    void Configurar(const QString& pScript, const QList<int>& pTamanhoColuna, int pColIndexStretch) override;
    bool Abrir(TComando* pComando) override;
    int GetCodigoSelecionado(int pColIndexCodigo) const override;

private:
    std::unique_ptr<TFLocalizar> fJanela;
};
