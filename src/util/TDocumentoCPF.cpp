/*
 * Gives the CPF document its name and mask; Formatar keeps only 999.999.999-99, so 12345678901
 * prints as 123.456.789-01.
 */
#include "util/TDocumentoCPF.h"

TDocumentoCPF::TDocumentoCPF()
    : TDocumentoBase(QStringLiteral("CPF"), QStringLiteral("!999.999.999-99;1")) {}
