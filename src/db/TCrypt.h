#pragma once

#include <QString>

// The digit cipher: turns a short text into a string of decimal digits and back. The
// program's built-in credentials and the values of the credential service are in this form.
//
// Encrypt takes the text as a length-prefixed Windows-1252 byte string of at most 255
// characters (byte 0 the length L), fills it to N = max(10, L + 1 rounded up to even)
// bytes (the text repeated when short; the decimal text of a millisecond tick for the
// empty text) and writes each little-endian 16-bit word plus K as five decimal digits.
// A text of up to 9 characters gives 25 digits, of 10 or 11 characters 30 digits.
//
// Decrypt reads groups of five digits, subtracts K and writes the words from byte 0 over
// a byte string of 35 blanks (length byte 35); the result is bytes 1 to the length byte.
// A group that is not a decimal number, or whose value minus K is not a 16-bit word,
// raises EConversao.
class TCrypt {
public:
    // The offset added to every word. Every word plus K stays below 100000, so every
    // word is written with exactly five digits and every text reads back.
    static constexpr int K = 27182;

    // Decrypt(s) when pDescript is true, otherwise Encrypt(s).
    static QString Criptografia(bool pDescript, const QString& s);
    static QString Encrypt(const QString& s);
    static QString Decrypt(const QString& s);
};
