#pragma once

#include <QSize>
#include <QString>

// How the earlier winners are arranged in the grid area of the winners display: rows of
// entries 173 pixels high, as many columns as the winners need but never narrower than 639
// pixels each. Winners that do not fit are left out, the oldest first.
class TGradeGanhadores {
public:
    static constexpr int kAlturaEntrada = 173;
    static constexpr int kLarguraMinima = 639;

    TGradeGanhadores(int pGanhadores, QSize pArea);

    int Linhas() const { return fLinhas; }
    int Colunas() const { return fColunas; }
    // How many winners are shown.
    int Quantidade() const { return fQuantidade; }
    // Space on both sides of an entry: a single column gets more room.
    int Margem() const { return fColunas > 1 ? 25 : 75; }
    QString Titulo() const;

private:
    int fLinhas = 0;
    int fColunas = 0;
    int fQuantidade = 0;
};
