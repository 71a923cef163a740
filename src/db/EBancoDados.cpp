/*
 * Keeps the server's text both as the std::exception message and as a QString.
 */
#include "db/EBancoDados.h"

EBancoDados::EBancoDados(const QString& pMensagem, long pCodigo, const QString& pSqlState)
    : std::runtime_error(pMensagem.toStdString()), fMensagem(pMensagem), fCodigo(pCodigo),
      fSqlState(pSqlState) {}
