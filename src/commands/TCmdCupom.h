#pragma once

#include "records/TGenericList.h"

#include <QList>
#include <QStringList>

class TCupomSorteio;

// The coupon command: generates the coupons of the guests in the house and prints
// coupons on the front desk's receipt printer, one raw job per coupon. Holds no state:
// made for one call and dropped.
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

private:
    // The printout of a coupon, as sent to the printer.
    static QStringList Linhas(const TCupomSorteio& pCupom);
    // True when the job reached the printer queue whole.
    bool Imprimir(const TCupomSorteio& pCupom);
    void OferecerImpressao(const TGenericList<TCupomSorteio>& pCupons, bool pAbrindoConta);
    void ImprimirLista(const QList<const TCupomSorteio*>& pCupons);
    static void SalvarCopiaDebug(const QStringList& pLinhas, int pCupomCod);
    static void AvisarFalhaImpressora(int pQuantidade);
};
