#pragma once

#include <QStringList>

class TConexao;

// The tables this program reads and writes: the hotel product's (which the hotel keeps)
// and the promotion's own. Used to set up development and test databases; the program
// itself never creates a table.
class TEsquema {
public:
    // One DDL statement per item, in the order they must run.
    static QStringList Comandos();
    // Creates a new database file with every table and generator, committed, and leaves
    // the connection open. The text columns take the default character set: WIN1252, as
    // the hotel product declares them, or NONE, as older hotel databases have them.
    static void CriarBanco(TConexao& pConexao, const QString& pCharSet = QStringLiteral("WIN1252"));
};
