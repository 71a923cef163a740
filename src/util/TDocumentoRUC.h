#pragma once

#include "util/TDocumentoBase.h"

// The Uruguayan taxpayer number (RUC).
class TDocumentoRUC : public TDocumentoBase {
public:
    TDocumentoRUC();
};
