#pragma once

#include "records/TBase2.h"

// A record whose key is one integer code.
class TEntidade : public TBase2 {
public:
    explicit TEntidade(TQuery* pQry = nullptr) : TBase2(pQry) {}

    int codigo() const { return _codigo; }
    // Once a different code was set the record stays changed, even if the old code returns.
    void SetCodigo(int pCodigo);

protected:
    // Clearing and loading put a code in place without counting as a change.
    void IniciarCodigo(int pCodigo) { _codigo = pCodigo; }

private:
    int _codigo = 0;
};
