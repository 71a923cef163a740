#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

// A database error as the server reported it. The text is the server's own message (the
// credential search looks for known phrases in it); the code is Firebird's error code (the
// first gds code of the status vector) and the SQLSTATE its five-character class/subclass.
// Every gds code of the vector and the operating system's error number, when the engine
// gave one, go along: the cause the desk is told (file missing, disk full, server gone)
// is often only in the second or third code.
class EBancoDados : public std::runtime_error {
public:
    EBancoDados(const QString& pMensagem, long pCodigo = 0, const QString& pSqlState = {});

    QString Mensagem() const { return fMensagem; }
    long Codigo() const { return fCodigo; }
    QString SqlState() const { return fSqlState; }

    QList<long> Codigos() const { return fCodigos; }
    bool Contem(long pCodigo) const { return fCodigo == pCodigo || fCodigos.contains(pCodigo); }
    void SetCodigos(const QList<long>& pCodigos) { fCodigos = pCodigos; }
    // errno of the failed system call (on the server, for a remote database); 0 when none.
    int ErroSistema() const { return fErroSistema; }
    void SetErroSistema(int pErro) { fErroSistema = pErro; }
    // The call was given up by the program after waiting its time limit for the server.
    bool TempoEsgotado() const { return fTempoEsgotado; }
    void SetTempoEsgotado(bool pEsgotado) { fTempoEsgotado = pEsgotado; }

private:
    QString fMensagem;
    long fCodigo;
    QString fSqlState;
    QList<long> fCodigos;
    int fErroSistema = 0;
    bool fTempoEsgotado = false;
};
