#pragma once

#include <QString>

// The winner notice of one automatic draw as it is kept until it goes: built once, when
// the draw is run, so that a later retry sends what the draw produced.
struct TAvisoSorteio {
    int sorteio = 0;
    int cupom = 0;       // winning coupon, 0 when nobody won
    QString ganhador;    // winner's name, empty when nobody won
    QString assunto;
    QString corpo;       // HTML
    bool registrado = false; // kept in the database, so it survives a failed send
};
