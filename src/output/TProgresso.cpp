/*
 * Sends one run's progress either to the installed IProgresso or to a TProgressoJanela of its own.
 * The constructor starts the run and the destructor ends it.
 */
#include "output/TProgresso.h"

#include "output/TProgressoJanela.h"

namespace {
IProgresso* gInstalado = nullptr;
}

void TProgresso::SetProgresso(IProgresso* pProgresso) { gInstalado = pProgresso; }

IProgresso* TProgresso::Progresso() { return gInstalado; }

TProgresso::TProgresso(const QString& pTexto, int pMaximo) {
    // The target is chosen once, here. Installing or removing a target later does not affect this
    // run.
    if (!gInstalado)
        fJanela = std::make_unique<TProgressoJanela>();
    fDestino = gInstalado ? gInstalado : fJanela.get();
    fDestino->Iniciar(pTexto, pMaximo);
}

TProgresso::~TProgresso() { fDestino->Terminar(); }

// Counts on from the last position set. For example, after Posicionar(10), Passo sends 11.
void TProgresso::Passo() { Posicionar(fPosicao + 1); }

void TProgresso::Posicionar(int pPosicao) {
    fPosicao = pPosicao;
    fDestino->Posicionar(pPosicao);
}

bool TProgresso::Cancelado() const { return fDestino->Cancelado(); }
