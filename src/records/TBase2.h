#pragma once

#include "db/TDevolveQuery.h"

#include <QString>
#include <memory>

class TQuery;
class TTransacao;

// Base of every persistent record (coupon, prize, draw). A record loads, deletes and clears
// itself; the concrete record says which table it lives in, how its key reads as a WHERE
// clause, how it takes its columns from a row and how it writes itself. Records never
// commit or roll back: the command that uses them owns the transaction.
class TBase2 {
public:
    // Only the transaction of pQry is taken: the record runs its statements on a query of
    // its own in that transaction, so the caller's commit or roll back covers them.
    explicit TBase2(TQuery* pQry = nullptr);
    virtual ~TBase2();
    TBase2(const TBase2&) = delete;
    TBase2& operator=(const TBase2&) = delete;

    virtual QString Select() const;
    virtual QString Tabela() const = 0;
    virtual QString Condicao() const = 0;
    // Reads the current row of pDS; overrides call this first.
    virtual void SetaClasseDB(const TQuery& pDS);

    void Carregar();
    void Carregar(TQuery* pQry);
    void Carregar(const QString& pCondicao);
    // No check is made that a row came back: a missing key loads zeros and empty texts.
    virtual void Carregar(TQuery* pQry, const QString& pCondicao, bool pCloseQuery = true);
    virtual void Excluir();
    virtual void Limpar();
    virtual void Editar() = 0;
    virtual void Incluir();

    // The record's own query, made on first use in the transaction given at construction.
    TQuery* Qry();

    bool Excluido() const { return _base_excluido; }
    void SetExcluido(bool v) { _base_excluido = v; }
    bool Novo() const { return _base_novo; }
    void SetNovo(bool v) { _base_novo = v; }
    bool Alterado() const { return _base_alterado; }
    void SetAlterado(bool v) { _base_alterado = v; }

private:
    bool _base_excluido = false;
    bool _base_novo = true;
    bool _base_alterado = false;
    TQueryEmprestada fQry;
    TTransacao* fRefTransacao = nullptr;
};
