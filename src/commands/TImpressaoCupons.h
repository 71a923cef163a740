#pragma once

#include "output/TFalhaImpressora.h"

#include <QList>
#include <QString>

class TCupomSorteio;

// Prints a list of coupons on the front desk's receipt printer as one run: each coupon's
// printout exactly as on its own, sent in order, with progress and "Cancelar" coupon by
// coupon. When coupons are left out the clerk is told why and which numbers, and may send
// them again at once.
class TImpressaoCupons {
public:
    // The coupons (not owned) are printed in list order. Database errors and a debug copy
    // that cannot be written reach the caller; the coupons queued before are still sent
    // only if their job was complete, so the numbers told stay true.
    void Imprimir(const QList<const TCupomSorteio*>& pCupons);

    // The numbers of the last attempt that did not reach the printer, in list order.
    const QList<int>& NaoImpressos() const { return fNaoImpressos; }
    TFalhaImpressora Falha() const { return fFalha; }

    // "1201 a 1260, 1275": runs of consecutive numbers joined; a long list is cut short.
    static QString Faixas(const QList<int>& pNumeros);
    // Why the printer did not take the coupons, in the clerk's words.
    static QString Motivo(TFalhaImpressora pFalha, const QString& pImpressora, const QString& pDetalhe);

private:
    // One attempt over the list; the coupons left out go to fNaoImpressos.
    void Tentar(const QList<const TCupomSorteio*>& pCupons);
    // Tells the clerk; true when the coupons left out are to be sent again.
    bool Avisar();

    QList<int> fNaoImpressos;
    TFalhaImpressora fFalha = TFalhaImpressora::Nenhuma;
    QString fImpressora;
    QString fDetalhe;
};
