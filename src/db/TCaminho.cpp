/*
 * Resolves the program's folders and its settings file. Three overrides, kept in file-level
 * strings and guarded by one mutex, replace the defaults while they are non-empty: the
 * executable's folder, /etc, and a data folder chosen from where the program runs. Every folder
 * comes back with a trailing slash, so callers can append a file name. IniKVEX searches through
 * AcharArquivo, which matches a name whatever its case.
 */
#include "db/TCaminho.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace {
std::mutex gTrava;
QString gPrograma;
QString gSistema;
QString gDados;

// Takes its argument by value so the slash is added to a copy: "/etc" becomes "/etc/", and "/etc/"
// stays as it is.
QString ComBarra(QString pPasta) {
    if (!pPasta.endsWith(u'/'))
        pPasta += u'/';
    return pPasta;
}
} // namespace

QString TCaminho::Programa() {
    std::lock_guard lock(gTrava);
    return ComBarra(gPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : gPrograma);
}

QString TCaminho::Sistema() {
    std::lock_guard lock(gTrava);
    return ComBarra(gSistema.isEmpty() ? QStringLiteral("/etc") : gSistema);
}

QString TCaminho::Dados() {
    {
        std::lock_guard lock(gTrava);
        if (!gDados.isEmpty())
            return ComBarra(gDados);
    }
    // The lock is released before this line because Programa takes the same non-recursive mutex,
    // and taking it twice on one thread would deadlock.
    if (Programa().startsWith(QStringLiteral("/usr/")))
        return QStringLiteral("/var/lib/sorteio-kvex/");
    return ComBarra(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("sorteio-kvex/");
}

void TCaminho::FixarPrograma(const QString& pPasta) {
    std::lock_guard lock(gTrava);
    gPrograma = pPasta;
}

void TCaminho::FixarSistema(const QString& pPasta) {
    std::lock_guard lock(gTrava);
    gSistema = pPasta;
}

void TCaminho::FixarDados(const QString& pPasta) {
    std::lock_guard lock(gTrava);
    gDados = pPasta;
}

QString TCaminho::AcharArquivo(const QString& pPasta, const QString& pNome) {
    const QString pasta = ComBarra(pPasta);
    if (QFileInfo::exists(pasta + pNome))
        return pasta + pNome;
    // Hidden files are listed too, so a name that starts with a dot is still matched.
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : nomes)
        if (n.compare(pNome, Qt::CaseInsensitive) == 0)
            return pasta + n;
    return pasta + pNome;
}

QString TCaminho::IniKVEX() {
    const QString noPrograma = AcharArquivo(Programa(), QStringLiteral("KVEX.INI"));
    if (QFileInfo::exists(noPrograma))
        return noPrograma;
    const QString relativo = AcharArquivo(QDir::currentPath(), QStringLiteral("KVEX.INI"));
    // A file found through the current directory is returned as a path relative to it.
    if (QFileInfo::exists(relativo))
        return QDir::current().relativeFilePath(relativo);
    // The system-wide file, as the data module finds it: writing the program's settings
    // into a new file in the program's folder would hide every setting kept there.
    const QString doSistema = AcharArquivo(Sistema(), QStringLiteral("KVEX.INI"));
    if (QFileInfo::exists(doSistema))
        return doSistema;
    return noPrograma;
}
