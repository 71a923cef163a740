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

    void Registrar(TQuery* pQuery);
    void Desregistrar(TQuery* pQuery);
    // The connection is going away: roll back quietly and forget the handle.
    void Desanexar();

private:
    QByteArray MontarTpb() const;
    void FecharQueries();

    TConexao* fConexao = nullptr;
    QStringList fParams;
    Firebird::ITransaction* fHandle = nullptr;
    QList<TQuery*> fQueries;
};
