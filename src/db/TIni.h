#pragma once

#include <QString>

// Reads and writes one key of a Windows-style settings file (sections in brackets,
// key=value lines). Every call opens and closes the file: several computers' settings
// files are edited by hand and by the hotel product, so nothing is cached. A missing or
// unreadable file reads as the defaults.
//
// Writing changes only the key written and keeps the rest of the file as the hotel wrote
// it (see TArquivoIni). A file is written only where it was read: a write-back after a
// read (pWrite) never creates a file, and a file that exists but can't be read is never
// replaced.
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

    // Creates the file when there is none. False when it can't be written, when it exists
    // but can't be read, or when its encoding (Windows-1252) can't hold the value.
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

    // What is wrong with a settings file that exists: it can't be read, or it holds lines
    // that are neither a section, a key, a comment nor blank (the Windows calls skip them,
    // so a setting written there is silently not in force). Empty when the file is missing
    // or sound. Meant for the start-up to show, before the defaults are taken for settings.
    static QString Problema(const QString& pIni);

private:
    static bool GravarDeVolta(const QString& pIni, const QString& pSection, const QString& pIdent,
                              const QString& pValor);
};
