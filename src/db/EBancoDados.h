#pragma once

#include <QString>
#include <stdexcept>

// A database error as the server reported it. The text is the server's own message (the
// credential search looks for known phrases in it); the code is Firebird's error code (the
// first gds code of the status vector) and the SQLSTATE its five-character class/subclass.
class EBancoDados : public std::runtime_error {
public:
    EBancoDados(const QString& pMensagem, long pCodigo = 0, const QString& pSqlState = {});

    QString Mensagem() const { return fMensagem; }
    long Codigo() const { return fCodigo; }
    QString SqlState() const { return fSqlState; }

private:
    QString fMensagem;
    long fCodigo;
    QString fSqlState;
};
