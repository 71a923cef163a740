#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh database for one test: a copy of a template with every table, made once per
// schema and shared by all tests of the run (copying takes milliseconds, creating a
// database a tenth of a second). Opened by the embedded engine.
class BancoTeste {
public:
    // pCharSet: the character set of the text columns, "WIN1252" as the hotel product
    // declares them or "NONE" as older hotel databases have them (holding WIN1252 bytes).
    explicit BancoTeste(const QString& pCharSet = CharSetPadrao());
    ~BancoTeste();
    QString Arquivo() const { return fArquivo; }
    QString Pasta() const { return fDir.path(); }

    // The template's path, made now when missing.
    static QString Modelo(const QString& pCharSet = CharSetPadrao());
    // KVEX_TEST_CHARSET of the environment, WIN1252 when unset: the same tests run against
    // both kinds of hotel database.
    static QString CharSetPadrao();

private:
    QTemporaryDir fDir;
    QString fArquivo;
};
