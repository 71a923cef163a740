#pragma once

#include "records/TGenericList.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class TCupomSorteio;
class TQuery;

// Makes the coupons of the guests in the house: one numbered coupon for every night of
// every guest of an occupied stay that has no coupon yet. Works inside the transaction of
// the queries it is given and neither commits nor talks to the user: the command does.
//
// Per run it sends the lock, the selection and one numbering statement; per guest one
// read of the person; per coupon the coupon record's own write. Nothing that belongs to
// the guest or to the run is repeated per night.
class TGeradorCupons {
public:
    // Runs above this many coupons show their progress.
    static constexpr int kMinimoProgresso = 200;

    // pSelecao and pGravacao (not owned) must share one transaction.
    TGeradorCupons(TQuery* pSelecao, TQuery* pGravacao);

    // Makes the run exclusive across computers by locking the settings row until the
    // transaction ends. False when another computer holds it (a run is going on there).
    bool Travar();

    // Appends the coupons made, in rising number order, to pCupons. pEsaCodigo 0 takes
    // every qualifying stay. False when the user stopped the run: the caller rolls back.
    bool Gerar(int pEsaCodigo, int pUsuario, bool pAcompanhantes, TGenericList<TCupomSorteio>& pCupons);

    // Statements sent to the database so far.
    int Comandos() const { return fComandos; }

private:
    struct THospede {
        int psh = 0;
        int esa = 0;
        QDateTime checkIn;
        QString usuario;
        QDate inicio;
        int noites = 0;
        int pessoa = 0;
        int conta = 0;
        QString apto;
    };

    static QStringList Selecao(int pEsaCodigo, bool pAcompanhantes);
    QList<THospede> LerHospedes(int pEsaCodigo, bool pAcompanhantes);
    int ReservarNumeros(int pQuantidade);
    void GerarHospede(const THospede& pHospede, int pConta, int pUsuario, int& pNumero,
                      TGenericList<TCupomSorteio>& pCupons);
    std::unique_ptr<TCupomSorteio> Copia(const TCupomSorteio& pModelo) const;

    TQuery* fSelecao;
    TQuery* fGravacao;
    int fComandos = 0;
};
