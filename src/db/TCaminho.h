#pragma once

#include <QString>

// Where the program's files are. File names on this system are case-sensitive while the
// settings file is known as KVEX.INI: it is found whatever the case of its name.
class TCaminho {
public:
    // The program's folder, with a trailing slash (AppDir is the same).
    static QString Programa();
    static QString AppDir() { return Programa(); }
    // The system-wide folder consulted when the program's folder has no settings file.
    static QString Sistema();
    // The database's folder when the settings file names none, with a trailing slash. The
    // installed program (under /usr) uses /var/lib/sorteio-kvex/, shared by the group that
    // runs it; a copy run from anywhere else uses the user's $XDG_DATA_HOME/sorteio-kvex/.
    // Never the program's folder: cleaning a build would delete every coupon and draw.
    static QString Dados();
    // The settings file: KVEX.INI in the program's folder, else a KVEX.INI in the current
    // directory, else the system-wide one, else the program's folder's KVEX.INI (to be
    // created).
    static QString IniKVEX();
    // The file in pPasta whose name equals pNome ignoring case, preferring the exact name;
    // pPasta + pNome when there is none.
    static QString AcharArquivo(const QString& pPasta, const QString& pNome);

    // Tests point the program's and the system's folders elsewhere; empty restores them.
    static void FixarPrograma(const QString& pPasta);
    static void FixarSistema(const QString& pPasta);
    static void FixarDados(const QString& pPasta);
};
