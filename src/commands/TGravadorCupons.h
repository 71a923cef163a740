#pragma once

class TCupomSorteio;
class TQuery;

// Writes numbered coupons with one prepared statement whose values travel as parameters:
// a run of thousands of coupons then costs one execution per coupon instead of a parse
// per coupon. Stores exactly what the coupon record's own write stores: texts trimmed
// (empty, not NULL), the city NULL when 0, the generation date without its time, the
// check-in to the second.
class TGravadorCupons {
public:
    // Statements run on pQry (not owned), in its transaction.
    explicit TGravadorCupons(TQuery* pQry);

    // A coupon without number, person or room occupancy is not written, as the record
    // itself would not write it. True when it was written.
    bool Gravar(const TCupomSorteio& pCupom);

private:
    void Preparar();

    TQuery* fQry;
    bool fPreparado = false;
};
