#pragma once

#include <firebird/Interface.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class EBancoDados;
class TTransacao;

// One attachment to a Firebird database. The name is a plain path for the embedded engine
// or "host:path" for a server; the parameters are "name=value" lines (user_name, password,
// lc_ctype). Every connection has a default transaction that queries use unless given one.
class TConexao {
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    QString DatabaseName() const { return fNome; }
    void SetDatabaseName(const QString& pNome) { fNome = pNome; }
    QStringList& Params() { return fParams; }
    const QStringList& Params() const { return fParams; }

    void Open();
    // Rolls back whatever is still active and detaches; never throws. Statements and
    // transactions of the connection let go of the attachment and start afresh on the
    // next one.
    void Close();
    bool Connected() const { return fAnexo != nullptr; }
    // Whether the server still answers on this attachment.
    bool TestConnected();

    // Seconds to wait for a server to accept the connection (0: the client's own default).
    int TempoConexao() const { return fTempoConexao; }
    void SetTempoConexao(int pSegundos) { fTempoConexao = pSegundos; }
    // Seconds one call to the server (a statement, a fetch, a commit) may take before it is
    // cancelled; 0 waits without limit.
    int TempoComando() const { return fTempoComando; }
    void SetTempoComando(int pSegundos) { fTempoComando = pSegundos; }

    // A call failed because the connection is gone (server restarted, network cut, server
    // not answering). Nothing more is sent on the old attachment: every call fails at once
    // with a connection-lost error until the connection is opened again.
    bool Perdida() const { return fPerdida; }
    void MarcarPerdida() { fPerdida = true; }
    // The error says the connection it came from is gone.
    static bool ConexaoPerdida(const EBancoDados& pErro);

    TTransacao* DefaultTransaction() const { return fPadrao.get(); }
    Firebird::IAttachment* Handle();
    QList<TTransacao*> Transacoes() const { return fTransacoes; }

    // Field names of a table, as the catalogue gives them (trimmed, upper case).
    QStringList NomesCampos(const QString& pTabela);

    // Creates a database file with the given default character set and connects to it.
    void CriarBanco(const QString& pCharSet);

    // Transactions announce themselves so that closing the connection can end them first.
    void Registrar(TTransacao* pTransacao);
    void Desregistrar(TTransacao* pTransacao);

    // The value of one parameter line ("user_name" → the text after '='), empty when absent.
    QString Param(const QString& pNome) const;

private:
    QByteArray MontarDpb(bool pCriar, const QString& pCharSet) const;

    QString fNome;
    QStringList fParams;
    Firebird::IAttachment* fAnexo = nullptr;
    QList<TTransacao*> fTransacoes;
    std::unique_ptr<TTransacao> fPadrao;
    int fTempoConexao = 15;
    int fTempoComando = 60;
    bool fPerdida = false;
};
