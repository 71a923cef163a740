/*
 * Holds the program's database user names and passwords as enciphered digit strings and deciphers
 * them with TCrypt on every call; the user names come back upper-cased.
 */
#include "db/TCredenciais.h"

#include "db/TCrypt.h"

namespace {
const char* const kUsuarioAplicacao = "4843748253449304747947489";
const char* const kSenhaAplicacao = "463935315636262556815699241056";
const char* const kUsuarioAntigo = "4638644932464704493246470";
const char* const kSenhaAntiga = "5381556989549313952039519";

// Decrypt raises EConversao when the digits do not form valid groups.
QString Decifrar(const char* pDigitos) { return TCrypt::Criptografia(true, QString::fromLatin1(pDigitos)); }
} // namespace

QString TCredenciais::UsuarioAplicacao() { return Decifrar(kUsuarioAplicacao).toUpper(); }
QString TCredenciais::SenhaAplicacao() { return Decifrar(kSenhaAplicacao); }
QString TCredenciais::UsuarioAntigo() { return Decifrar(kUsuarioAntigo).toUpper(); }
QString TCredenciais::SenhaAntiga() { return Decifrar(kSenhaAntiga); }
