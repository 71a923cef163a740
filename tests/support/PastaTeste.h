#pragma once

#include <QString>
#include <QTemporaryDir>

// A scratch folder for one test, removed when the test ends. It lives under the build's
// test-data folder (the environment's KVEX_TEST_DATA overrides it).
class PastaTeste {
public:
    PastaTeste();
    QString Caminho() const { return fDir.path(); }
    QString Arquivo(const QString& pNome) const { return fDir.filePath(pNome); }
    // Writes a text file in the folder and returns its path.
    QString Escrever(const QString& pNome, const QByteArray& pConteudo) const;

private:
    QTemporaryDir fDir;
};

// Where tests keep what outlives one test (the template database, service sockets).
QString PastaDadosTeste();
