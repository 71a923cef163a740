#pragma once

#include "output/IProgresso.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;
class QProgressDialog;

// The progress window: a bar, the run's text and "Cancelar", over the active window.
// Every step lets the event loop paint the screen, so the program does not look hung
// while the printer or the database is busy.
class TProgressoJanela : public IProgresso {
public:
    TProgressoJanela() = default;
    ~TProgressoJanela() override;
    TProgressoJanela(const TProgressoJanela&) = delete;
    TProgressoJanela& operator=(const TProgressoJanela&) = delete;

    void Iniciar(const QString& pTexto, int pMaximo) override;
    void Posicionar(int pPosicao) override;
    bool Cancelado() const override;
    void Terminar() override;

private:
    // Guarded: the window may go away with its owner before the run ends.
    QPointer<QProgressDialog> fJanela;
    QPointer<QProgressBar> fBarra;
    QElapsedTimer fUltimaVez;
    static constexpr int kIntervaloMs = 50;
};
