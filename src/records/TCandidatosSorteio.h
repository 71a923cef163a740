#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TQuery;

// The period a draw covers: a day (daily), a month of a year (monthly) or a year (yearly).
struct TPeriodoSorteio {
    int tipo = 0;
    QDate dia;
    int mes = 0;
    int ano = 0;

    // "10/06/2025", "06/2025" or "2025".
    QString Texto() const;
};

// The coupons that may win a draw, in ascending number, and the SHA-256 that seals the
// list: the hex digest of every number in decimal followed by a line feed. The same
// query rebuilds the list later, so the draw's record can be checked against the database.
class TCandidatosSorteio {
public:
    // Coupons of a stay that still exists, not dated after its departure, numbered above
    // 0, in the period and never named as winner of a draw. With pAteOrdem > 0 the winners
    // of draws recorded from that run order on do not count: the list as it stood when
    // that run picked.
    static QStringList Script(const TPeriodoSorteio& pPeriodo, int pAteOrdem = 0);

    // Runs the script in ascending coupon number on pQry.
    static TCandidatosSorteio Ler(TQuery& pQry, const QStringList& pScript);
    static QString Hash(const std::vector<int>& pCodigos);

    int Quantidade() const { return int(fCodigos.size()); }
    // The coupon at pIndice, 0 when there is none.
    int Codigo(int pIndice) const;
    const std::vector<int>& Codigos() const { return fCodigos; }
    QString Hash() const { return Hash(fCodigos); }

private:
    std::vector<int> fCodigos;
};
