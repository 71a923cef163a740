/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text. Decoding turns each byte into one
 * UTF-16 unit, using kAltos for 0x80-0x9F. Encoding and the fit checks walk the text by whole
 * characters with Caractere, and Byte turns each character into a byte by searching kAltos
 * backwards.
 */
#include "db/TWin1252.h"

#include <array>

namespace {
// Bytes 0x80 to 0x9F.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none.
int Byte(char32_t c) {
    // Latin-1 positions map to themselves, so U+00E9 gives byte 0xE9; any other code point falls
    // to the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // A linear search over 32 entries in which the index gives the byte, so index 3 gives 0x83.
    for (size_t i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == c)
            return int(0x80 + i);
    return -1;
}

// The character at pTexto[i] and how many UTF-16 units it takes; a lone surrogate is no
// character of any code page.
char32_t Caractere(QStringView pTexto, qsizetype i, qsizetype& pUnidades) {
    const QChar c = pTexto[i];
    pUnidades = 1;
    // A surrogate pair counts as one character and two units, so callers step past both halves.
    if (c.isHighSurrogate() && i + 1 < pTexto.size() && pTexto[i + 1].isLowSurrogate()) {
        pUnidades = 2;
        return QChar::surrogateToUcs4(c, pTexto[i + 1]);
    }
    return c.isSurrogate() ? char32_t(0xFFFD) : char32_t(c.unicode());
}
} // namespace

QString TWin1252::Decodificar(QByteArrayView pBytes) {
    // Each byte yields exactly one UTF-16 unit, so the string is sized to the byte count and
    // filled in place.
    QString texto(pBytes.size(), Qt::Uninitialized);
    QChar* saida = texto.data();
    for (const char b : pBytes) {
        const auto u = static_cast<unsigned char>(b);
        *saida++ = QChar(u >= 0x80 && u < 0xA0 ? kAltos[u - 0x80] : char16_t(u));
    }
    return texto;
}

bool TWin1252::Representavel(char32_t pCaractere) { return Byte(pCaractere) >= 0; }

qsizetype TWin1252::PrimeiroForaDoConjunto(QStringView pTexto) {
    qsizetype unidades = 1;
    // Caractere sets unidades, so the loop steps one or two units, and the returned position is
    // counted in units.
    for (qsizetype i = 0; i < pTexto.size(); i += unidades)
        if (!Representavel(Caractere(pTexto, i, unidades)))
            return i;
    return -1;
}

QByteArray TWin1252::Codificar(QStringView pTexto) {
    QByteArray bytes;
    // No character yields more than one byte, and a pair yields one byte for two units, so this
    // reserve is never exceeded.
    bytes.reserve(pTexto.size());
    qsizetype unidades = 1;
    for (qsizetype i = 0; i < pTexto.size(); i += unidades) {
        const int b = Byte(Caractere(pTexto, i, unidades));
        bytes.append(b >= 0 ? char(b) : '?');
    }
    return bytes;
}
