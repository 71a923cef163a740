#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh database for one test: a copy of a template with every table, made once per
// schema and shared by all tests of the run (copying takes milliseconds, creating a
// database a tenth of a second). Opened by the embedded engine.
class BancoTeste {
public:
    BancoTeste();
    ~BancoTeste();
    QString Arquivo() const { return fArquivo; }
    QString Pasta() const { return fDir.path(); }

    // The template's path, made now when missing.
    static QString Modelo();

private:
    QTemporaryDir fDir;
    QString fArquivo;
};
