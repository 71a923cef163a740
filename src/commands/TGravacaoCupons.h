#pragma once

#include "db/TDevolveQuery.h"

#include <QStringList>

class TCupomSorteio;
class TQuery;

// Writes a run's coupons with one statement prepared for the whole run, its values bound:
// the rows stored are those the coupon record's own write stores (texts trimmed, empty
// dates and a city of 0 as NULL, the registration as a day, the arrival to the second).
class TGravacaoCupons {
public:
    // The statement runs in pNaTransacao's transaction (that query is not owned).
    explicit TGravacaoCupons(TQuery* pNaTransacao);
    ~TGravacaoCupons();
    TGravacaoCupons(const TGravacaoCupons&) = delete;
    TGravacaoCupons& operator=(const TGravacaoCupons&) = delete;

    // The coupon must carry its number already.
    void Gravar(const TCupomSorteio& pCupom);

private:
    static QStringList Comando();
    TQueryEmprestada fQry;
};
