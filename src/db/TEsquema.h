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
    // Creates a new database file (default character set WIN1252) with every table and
    // generator, committed, and leaves the connection open.
    static void CriarBanco(TConexao& pConexao);
};
