/*
 * Implements the shared load, delete and clear flow for records. Carregar builds the record's
 * SELECT plus its WHERE condition, opens it and hands the current row to the record's
 * SetaClasseDB. A record's query is made on first use in the transaction taken from the
 * constructor's query, or in the default one when none was given.
 */
#include "records/TBase2.h"

#include "db/TDm.h"
#include "db/TQuery.h"

TBase2::TBase2(TQuery* pQry) : fRefTransacao(pQry ? pQry->Transaction() : nullptr) {}

TBase2::~TBase2() = default;

TQuery* TBase2::Qry() {
    // Made once and then reused for the record's lifetime.
    if (!fQry)
        fQry.reset(fRefTransacao ? Dm().GetQuery(fRefTransacao) : Dm().GetQuery());
    return fQry.get();
}

QString TBase2::Select() const {
    return QStringLiteral("SELECT * FROM ") + Tabela();
}

void TBase2::SetaClasseDB(const TQuery&) {
    // Only reached for a row that was read, so the record is no longer new.
    _base_novo = false;
}

void TBase2::Carregar() {
    Carregar(Qry());
}

void TBase2::Carregar(TQuery* pQry) {
    Carregar(pQry, Condicao());
}

void TBase2::Carregar(const QString& pCondicao) {
    Carregar(Qry(), pCondicao);
}

void TBase2::Carregar(TQuery* pQry, const QString& pCondicao, bool pCloseQuery) {
    pQry->Close();
    pQry->SQL() = QStringList{Select(), pCondicao};
    pQry->Open();
    SetaClasseDB(*pQry);
    // Passing false leaves the result open for the caller to read further.
    if (pCloseQuery)
        pQry->Close();
}

void TBase2::Excluir() {
    TQuery* q = Qry();
    q->Close();
    q->SQL() = QStringList{QStringLiteral("DELETE FROM ") + Tabela() + u' ' + Condicao()};
    q->ExecSQL();
}

void TBase2::Limpar() {
    _base_excluido = false;
    _base_novo = true;
    _base_alterado = false;
}

void TBase2::Incluir() {
    _base_novo = false;
}
