#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The hotel's code page, Windows-1252, byte for byte as the hotel product's Windows desks
// write it. Bytes 0x00-0x7F and 0xA0-0xFF are the Latin-1 characters of the same number;
// 0x80-0x9F are the typographic characters of the code page (€, Ÿ, curly quotes...). The
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the
// control characters of the same number, as Windows' own conversion reads them, so that a
// text that holds one goes back to the database as the very bytes it came as.
class TWin1252 {
public:
    TWin1252() = delete;

    static QString Decodificar(QByteArrayView pBytes);
    static bool Representavel(char32_t pCaractere);
    // Position (in UTF-16 units) of the first character the code page can't hold; -1 when
    // every one fits.
    static qsizetype PrimeiroForaDoConjunto(QStringView pTexto);
    // One byte per character; a character the code page can't hold becomes '?'. Callers
    // that must refuse such a text look for it first.
    static QByteArray Codificar(QStringView pTexto);
};
