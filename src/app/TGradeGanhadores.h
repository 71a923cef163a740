#pragma once

#include "app/TEscalaTela.h"

#include <QSize>
#include <QString>

// How the earlier winners are arranged in the grid area of the winners display: rows of
// entries 173 pixels high, as many columns as the winners need but never narrower than 639
// pixels each (sizes of the 1366 x 768 screen, grown with a larger one). Winners that do
// not fit are left out, the oldest first.
class TGradeGanhadores {
public:
    static constexpr int kAlturaEntrada = 173;
    static constexpr int kLarguraMinima = 639;

    TGradeGanhadores(int pGanhadores, QSize pArea, const TEscalaTela& pEscala = TEscalaTela());
    // The most winners an area can show, however many there are.
    static int Capacidade(QSize pArea, const TEscalaTela& pEscala);

    int Linhas() const { return fLinhas; }
    int Colunas() const { return fColunas; }
    // How many winners are shown.
    int Quantidade() const { return fQuantidade; }
    int AlturaEntrada() const { return fAlturaEntrada; }
    // Space on both sides of an entry: a single column gets more room.
    int Margem() const { return fEscala(fColunas > 1 ? 25 : 75); }
    QString Titulo() const;

private:
    TEscalaTela fEscala;
    int fAlturaEntrada = kAlturaEntrada;
    int fLinhas = 0;
    int fColunas = 0;
    int fQuantidade = 0;
};
