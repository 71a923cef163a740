/*
 * Gives the CNPJ document its name and mask; TDocumentoBase::Formatar lays numbers out by that
 * mask.
 */
#include "util/TDocumentoCNPJ.h"

TDocumentoCNPJ::TDocumentoCNPJ()
    : TDocumentoBase(QStringLiteral("CNPJ"), QStringLiteral("!99.999.999/9999-99;1")) {}
