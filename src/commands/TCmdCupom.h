#pragma once

#include "records/TGenericList.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

class TCupomSorteio;

// The coupon command: generates the coupons of the guests in the house and prints
// coupons on the front desk's receipt printer. Holds no state: made for one call and
// dropped.
class TCmdCupom {
public:
    // Every qualifying stay; pUsuario is stamped into the coupons as their maker.
    void GerarCupons(int pUsuario, bool pAbrindoConta);
    // pEsaCodigo 0: every qualifying stay; otherwise that stay only. pAbrindoConta with the
    // setting impApenasPrimieroCupom offers to print only each guest's first coupon.
    void GerarCupons(int pEsaCodigo, int pUsuario, bool pAbrindoConta);

    // Asks for a coupon number and prints that coupon.
    void ImprimirCupom();
    // Prints the stored coupon with that number.
    void ImprimirCupom(int pCupomCod);
    // Prints the given coupon; the caller keeps it. Database errors and a debug copy that
    // cannot be written reach the caller before anything is printed.
    void ImprimirCupom(const TCupomSorteio& pCupom);

    // Asks for the first and the last number and prints the stored coupons between them.
    void ImprimirFaixa();
    // Prints the stored coupons numbered pDe to pAte (either order), in number order.
    void ImprimirFaixa(int pDe, int pAte);
    // Prints again every coupon of the last run generated on this computer.
    void ImprimirUltimoLote();

    // Prints the coupons in list order as one run; what the printer did not take is told
    // with its numbers and may be sent again.
    void ImprimirLista(const QList<const TCupomSorteio*>& pCupons);

private:
    void OferecerImpressao(const TGenericList<TCupomSorteio>& pCupons, bool pAbrindoConta);
    static bool ConfirmarEstadiaLonga(const QString& pApto, const QDateTime& pEntrada, int pNoites);
    static void GuardarUltimoLote(const TGenericList<TCupomSorteio>& pCupons);
    // This computer's last run, first and last number; both 0 when there is none.
    static std::pair<int, int> UltimoLote();
};
