#pragma once

#include "output/IProgresso.h"

#include <QString>
#include <memory>

// One long run's progress, from construction to destruction: the run cannot leave the
// progress window behind, whatever way it ends (an error included).
//
//     TProgresso progresso(QStringLiteral("Imprimindo cupons..."), cupons.size());
//     for (...) { imprimir(...); progresso.Passo(); if (progresso.Cancelado()) break; }
class TProgresso {
public:
    TProgresso(const QString& pTexto, int pMaximo);
    ~TProgresso();
    TProgresso(const TProgresso&) = delete;
    TProgresso& operator=(const TProgresso&) = delete;

    void Passo();
    void Posicionar(int pPosicao);
    int Posicao() const { return fPosicao; }
    bool Cancelado() const;

    // Sends every run's progress to pProgresso (nullptr: back to the window). Not owned.
    static void SetProgresso(IProgresso* pProgresso);
    static IProgresso* Progresso();

private:
    std::unique_ptr<IProgresso> fJanela; // only when nothing was installed
    IProgresso* fDestino;
    int fPosicao = 0;
};
