#pragma once

#include "app/TGanhadorExibido.h"
#include "db/TDevolveQuery.h"

#include <QList>
#include <QStringList>

class TCacheImagens;

// The newest winning draws for the winners display, in one statement whatever the number of
// draws in the database: each draw with its prize, its winning coupon and the guest's photo,
// newest first, and no more draws than the screen can show. The pictures stay in the
// database until the display asks for those of the entries it shows, and only those its
// caches don't hold already are read.
class TCarregaGanhadores {
public:
    explicit TCarregaGanhadores(int pMaximo);

    const QList<TGanhadorExibido>& Ganhadores() const { return fGanhadores; }
    // Reads the pictures of entry pIndice that the caches don't know and has them decoded.
    void PedirImagens(int pIndice, TCacheImagens& pPremios, TCacheImagens& pFotos);

    // The winning draws with their prize and winning coupon (aliases s, p, c; with
    // pComFoto also the guest's photo, f), newest first: everything after the column list.
    static QStringList Origem(bool pComFoto);

private:
    static TGanhadorExibido Ler(const TQuery& pLinha);

    TQueryEmprestada fQry;
    QList<TGanhadorExibido> fGanhadores;
};
