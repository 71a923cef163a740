#pragma once

#include <QString>

class PastaTeste;

// The Firebird server the test run started on a free loopback port (CTest fixture
// "fbserver"), with a security database of its own: its users are not the machine's.
// Databases it serves live in a folder the server's own user can write.
class ServidorTeste {
public:
    // Fails the test (never skips) when the server doesn't answer.
    static bool Disponivel();
    static int Porta();
    // "127.0.0.1/<port>", the server part of a connection string (and of NOMSER).
    static QString Host();
    static QString PastaBancos();
    static QString SenhaSysdba();
    // Runs one statement as SYSDBA on pBanco (a path the server can open); throws on error.
    static void ComoSysdba(const QString& pBanco, const QString& pSql);
    // (Re)creates a server user with that password, or drops it (no error when absent).
    static void CriarUsuario(const QString& pBanco, const QString& pUsuario, const QString& pSenha);
    static void ApagarUsuario(const QString& pBanco, const QString& pUsuario);
    // A new database file with every table, owned by pDono, placed where the server can
    // open it; returns its file name inside PastaBancos().
    static QString CriarBanco(const QString& pDono);
    // The program runs from pPasta, whose KVEX.INI names pBanco (a path in PastaBancos())
    // on this server and no credential service; ProgramaDeVolta puts the folders back.
    static void ProgramaEm(const PastaTeste& pPasta, const QString& pBanco);
    static void ProgramaDeVolta();
};
