#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of the front desk (Windows-1252), in which printers and the debug
// copies of printouts receive their text. Class operations only.
class TAnsi {
public:
    TAnsi() = delete;

    // One byte per character; a character the code page lacks becomes '?', as the desk
    // computers' own conversion does (Qt's encoder would send the SUB control code, which
    // a receipt printer may act on).
    static QByteArray Codificar(const QString& pTexto);
};
