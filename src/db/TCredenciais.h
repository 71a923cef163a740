#pragma once

#include <QString>

// The database credentials built into the program, kept enciphered with TCrypt and
// deciphered only when used: the application's own user, and the former application user
// that older hotel databases were created with.
class TCredenciais {
public:
    static QString UsuarioAplicacao(); // upper case
    static QString SenhaAplicacao();
    static QString UsuarioAntigo();    // upper case
    static QString SenhaAntiga();
};
