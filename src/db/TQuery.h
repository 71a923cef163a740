#pragma once

#include "db/TCampo.h"

#include <firebird/Interface.h>

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

class TConexao;
class TTransacao;

// A statement whose text is a list of lines, run on a connection inside a transaction.
// Open() runs a SELECT and keeps the rows fetched so far, so the caller can walk forwards
// and back, fetch everything (FetchAll) and count; ExecSQL() runs any other statement.
// Named parameters (":name") are bound from ParamByName; a byte array bound to a blob
// column travels as a blob.
class TQuery {
public:
    TQuery(TConexao* pConexao, TTransacao* pTransacao);
    ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    QStringList& SQL() { return fSQL; }
    const QStringList& SQL() const { return fSQL; }
    TConexao* Database() const { return fConexao; }
    TTransacao* Transaction() const { return fTransacao; }
    QVariant& ParamByName(const QString& pNome) { return fParams[pNome.toLower()]; }

    void Open();
    void Close();
    void ExecSQL();
    bool Active() const { return fAtiva; }
    // Statements sent to the engine by every query of the process so far (each Open and
    // each ExecSQL counts once), for measuring how many statements an operation costs.
    static quint64 ComandosEnviados();

    bool Eof() const { return fEof; }
    bool IsEmpty() const { return fNumLinhas == 0; }
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int pDistancia);
    void FetchAll();
    int RecordCount() const { return fNumLinhas; }
    int RecNo() const { return fAtual + 1; }

    int FieldCount() const { return int(fColunas.size()); }
    TCampo Fields(int pIndice) const;
    TCampo FieldByName(const QString& pNome) const;
    bool FindField(const QString& pNome) const { return fIndice.contains(pNome.toUpper()); }

    // For TCampo: the column layout, the current row's bytes (null when there is none) and
    // the contents of a blob of the current transaction.
    const TColuna& Coluna(int pIndice) const { return fColunas.at(pIndice); }
    const unsigned char* LinhaAtual() const;
    QByteArray LerBlob(const ISC_QUAD& pId) const;
    // The transaction this query was bound to is gone.
    void TransacaoDestruida();
    // The attachment is going away: the prepared statement belongs to it and goes too; the
    // text stays, to be prepared again on the next attachment.
    void Desanexar();

private:
    void Preparar();
    void LiberarComando();
    void LerColunas();
    QByteArray MontarEntrada(Firebird::IMessageMetadata** pMeta);
    ISC_QUAD GravarBlob(const QByteArray& pBytes);
    bool BuscarProxima();
    bool ESelect() const;
    void ExigirAtiva() const;

    TConexao* fConexao;
    TTransacao* fTransacao;
    QStringList fSQL;
    QMap<QString, QVariant> fParams;

    Firebird::IStatement* fComando = nullptr;
    QString fTextoPreparado;
    QStringList fNomesParams;
    Firebird::IMessageMetadata* fSaida = nullptr;
    QVector<TColuna> fColunas;
    QHash<QString, int> fIndice;
    unsigned fTamanhoLinha = 0;

    Firebird::IResultSet* fCursor = nullptr;
    std::vector<unsigned char> fLinhas;
    int fNumLinhas = 0;
    int fAtual = 0;
    bool fAtiva = false;
    bool fEof = true;
};
