#pragma once

#include "util/TDocumentoBase.h"

// The Brazilian company taxpayer number (CNPJ).
class TDocumentoCNPJ : public TDocumentoBase {
public:
    TDocumentoCNPJ();
};
