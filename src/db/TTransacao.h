#pragma once

#include <firebird/Interface.h>

#include <QList>
#include <QStringList>

class TConexao;
class TQuery;

// A transaction on one connection. It starts by itself at the first statement that needs
// it and ends with Commit or Rollback; queries on it are closed when it ends. Destroying an
// active transaction rolls it back. Parameters are the words "read_committed",
// "rec_version", "nowait", "wait", "concurrency", "consistency", "read", "write".
class TTransacao {
public:
    explicit TTransacao(TConexao* pDefaultDatabase = nullptr);
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    TConexao* DefaultDatabase() const { return fConexao; }
    void SetDefaultDatabase(TConexao* pConexao);
    QStringList& Params() { return fParams; }

    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();
    // Rolls back when active and swallows the engine's complaint: for error paths that
    // must not raise a second error over the first.
    void RollbackSilencioso() noexcept;
    bool InTransaction() const { return fHandle != nullptr; }
    bool Active() const { return InTransaction(); }
    // Setting inactive commits, as the connection components of the hotel product do.
    void SetActive(bool pAtiva);

    // The engine's handle, starting the transaction when it is not active yet.
    Firebird::ITransaction* Handle();

    // A transaction for reads that must not stay open: as soon as none of its queries is
    // open any more it commits by itself, unless something was written on it, which stays
    // for its owner to commit or roll back. The connection's default transaction works so,
    // since a transaction left open for a long time stops the server's garbage collection
    // in the hotel's database.
    void SetLeiturasCurtas(bool pCurtas) { fLeiturasCurtas = pCurtas; }
    bool LeiturasCurtas() const { return fLeiturasCurtas; }
    // Something was written (or locked) on it since it started.
    bool Escreveu() const { return fEscreveu; }
    void MarcarEscrita() { fEscreveu = true; }
    // Ends a transaction of short reads now, when nothing of it is open and nothing was
    // written on it; otherwise leaves it as it is.
    void EncerrarLeitura() noexcept;

    void Registrar(TQuery* pQuery);
    void Desregistrar(TQuery* pQuery);
    // One of its queries was closed.
    void QueryFechada() noexcept;
    // The connection is going away: roll back quietly and forget the handle.
    void Desanexar();

private:
    QByteArray MontarTpb() const;
    void FecharQueries();

    TConexao* fConexao = nullptr;
    QStringList fParams;
    Firebird::ITransaction* fHandle = nullptr;
    QList<TQuery*> fQueries;
    bool fLeiturasCurtas = false;
    bool fEscreveu = false;
    bool fEncerrando = false;
};
