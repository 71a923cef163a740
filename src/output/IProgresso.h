#pragma once

#include <QString>

// Shows how far a long run (generating or printing hundreds of coupons) has gone and lets
// the user stop it. TProgressoJanela is the one on the screen; tests and a draw server
// with nobody in front of it install their own with TProgresso::SetProgresso.
class IProgresso {
public:
    virtual ~IProgresso() = default;

    virtual void Iniciar(const QString& pTexto, int pMaximo) = 0;
    virtual void Posicionar(int pPosicao) = 0;
    // True once the user asked to stop; the run decides where it can stop cleanly.
    virtual bool Cancelado() const = 0;
    virtual void Terminar() = 0;
};
