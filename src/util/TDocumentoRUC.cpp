/*
 * Gives the RUC document its name and a twelve-digit mask with no separators.
 */
#include "util/TDocumentoRUC.h"

TDocumentoRUC::TDocumentoRUC()
    : TDocumentoBase(QStringLiteral("RUC"), QStringLiteral("!999999999999;1")) {}
