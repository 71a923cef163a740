/*
 * Upper-cases each character in place and accepts every text, so no keystroke is refused.
 */
#include "access/TValidadorMaiusculas.h"

QValidator::State TValidadorMaiusculas::validate(QString& pTexto, int& /*pPos*/) const {
    fixup(pTexto);
    return Acceptable;
}

void TValidadorMaiusculas::fixup(QString& pTexto) const {
    for (QChar& c : pTexto)
        c = c.toUpper();
}
