#pragma once

#include "util/TDocumentoBase.h"

// The Brazilian personal taxpayer number (CPF).
class TDocumentoCPF : public TDocumentoBase {
public:
    TDocumentoCPF();
};
