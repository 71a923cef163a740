#pragma once

#include <QString>

// Reads and writes one key of a Windows-style settings file (sections in brackets,
// key=value lines, CR LF line ends). Every call opens and closes the file: several
// computers' settings files are edited by hand and by the hotel product, so nothing is
// cached. A missing or unreadable file reads as the defaults.
class TIni {
public:
    // With pWrite, the value read (or the default) is written back, creating the key.
    static QString ReadStr(const QString& pIni, const QString& pSection, const QString& pIdent,
                           const QString& pDefault = {}, bool pWrite = false);
    // A value that is not a whole number reads as the default.
    static int ReadInt(const QString& pIni, const QString& pSection, const QString& pIdent,
                       int pDefault = 0, bool pWrite = false);
    // Stored as 1/0; any non-zero number reads true.
    static bool ReadBool(const QString& pIni, const QString& pSection, const QString& pIdent,
                         bool pDefault = false, bool pWrite = false);

    static bool Write(const QString& pIni, const QString& pSection, const QString& pIdent,
                      const QString& pValor);
    static bool Write(const QString& pIni, const QString& pSection, const QString& pIdent, int pValor);
    static bool Write(const QString& pIni, const QString& pSection, const QString& pIdent, bool pValor);
    // Overload guard: a string literal is a text, not a Boolean.
    static bool Write(const QString& pIni, const QString& pSection, const QString& pIdent,
                      const char* pValor) {
        return Write(pIni, pSection, pIdent, QString::fromUtf8(pValor));
    }

    static bool ValueExists(const QString& pIni, const QString& pSection, const QString& pIdent);
    static bool DeleteKey(const QString& pIni, const QString& pSection, const QString& pIdent);
};
