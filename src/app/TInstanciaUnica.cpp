/*
 * Builds the lock file's path at construction and takes the lock without waiting.
 */
#include "app/TInstanciaUnica.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString Caminho() {
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Falls back to the temp folder when the platform has no runtime folder.
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    QDir().mkpath(pasta);
    return pasta + QStringLiteral("/Sorteio KVEX.lock");
}
} // namespace

TInstanciaUnica::TInstanciaUnica() : fTrava(Caminho()) {}

bool TInstanciaUnica::Obter() { return fTrava.tryLock(0); }
