#pragma once

#include "db/EBancoDados.h"

// A text holds a character that the hotel database's character set can't store. Raised
// before the statement reaches the server, so nothing of it is written. The message names
// the field (when it can be told) and the character, for the user who typed it.
class ECaractereInvalido : public EBancoDados {
public:
    ECaractereInvalido(const QString& pCampo, char32_t pCaractere);

    QString Campo() const { return fCampo; }
    char32_t Caractere() const { return fCaractere; }

    // The user's message for that field and character.
    static QString Texto(const QString& pCampo, char32_t pCaractere);

private:
    QString fCampo;
    char32_t fCaractere;
};
