/*
 * Finds the shared test-data folder, creating it when absent, and makes per-test scratch folders
 * under it.
 */
#include "PastaTeste.h"

#include <QDir>
#include <QFile>

QString PastaDadosTeste() {
    QString base = qEnvironmentVariable("KVEX_TEST_DATA");
    if (base.isEmpty())
        base = QStringLiteral(KVEX_TEST_DATA_DIR);
    QDir().mkpath(base);
    return base;
}

PastaTeste::PastaTeste() : fDir(PastaDadosTeste() + "/t-XXXXXX") {}

QString PastaTeste::Escrever(const QString& pNome, const QByteArray& pConteudo) const {
    const QString caminho = Arquivo(pNome);
    QFile f(caminho);
    // A file that can't be opened gives an empty path, not an exception.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(pConteudo);
    return caminho;
}
