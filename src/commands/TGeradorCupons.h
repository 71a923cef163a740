#pragma once

#include "records/TGenericList.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TCupomSorteio;
class TGravacaoCupons;
class TProgresso;
class TQuery;

// Makes the coupons of the guests in the house: one numbered coupon for every night of
// every guest of an occupied stay that has no coupon yet. Works inside the transaction of
// the queries it is given and neither commits nor talks to the user: the command does.
//
// Per run it sends the lock and the selection; per guest one read of the person; per
// coupon one write, prepared once for the run; per block of numbers one numbering
// statement. Nothing that belongs to the guest or to the run is repeated per night.
class TGeradorCupons {
public:
    // Runs above this many coupons show their progress.
    static constexpr int kMinimoProgresso = 200;
    // Numbers taken from the generator at a time.
    static constexpr int kBloco = 100;
    // Stays of more nights than this are made only when confirmed.
    static constexpr int kMaximoNoites = 366;

    // Asked, before anything is made, for every stay of more than kMaximoNoites nights
    // (room number, arrival, nights): false leaves the whole stay out of the run. Without
    // it every stay is made.
    using TConfirmaEstadia = std::function<bool(const QString&, const QDateTime&, int)>;
    void SetConfirmarEstadia(TConfirmaEstadia pConfirmar) { fConfirmarEstadia = std::move(pConfirmar); }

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
    // The guest whose coupons were being made when the run stopped on an error: name and
    // person code; empty when the error came outside any guest.
    QString HospedeEmCurso() const { return fHospede; }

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
    QSet<int> EstadiasRecusadas(const QList<THospede>& pHospedes) const;
    int ProximoNumero();
    bool GerarHospede(const THospede& pHospede, int pConta, int pUsuario, TGravacaoCupons& pGravacao,
                      TProgresso* pProgresso, TGenericList<TCupomSorteio>& pCupons);
    std::unique_ptr<TCupomSorteio> Copia(const TCupomSorteio& pModelo) const;

    TQuery* fSelecao;
    TQuery* fGravacao;
    int fComandos = 0;
    TConfirmaEstadia fConfirmarEstadia;
    // The block of numbers in use: fProximo up to fUltimo; fRestantes coupons still to number.
    int fProximo = 1;
    int fUltimo = 0;
    int fRestantes = 0;
    QString fHospede;
};
