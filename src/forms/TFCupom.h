#pragma once

#include "forms/TFPadrao.h"

#include <memory>

class TCupomSorteio;
class TSorteio;

namespace Ui {
class TFCupom;
}

// Coupon entry of a manual draw: the operator types the number of the coupon drawn by
// hand, sees whose it is and confirms it as the winner. Confirming writes the draw as run
// in the draw's transaction; the command that opened the window commits or rolls back.
class TFCupom : public TFPadrao {
    Q_OBJECT
public:
    explicit TFCupom(TSorteio& pSorteio, QWidget* pPai = nullptr);
    ~TFCupom() override;

    // Shows the window modally over the draw (owned by the caller); true only when it
    // closed after the draw was written as run with the confirmed coupon as winner.
    static bool Abrir(TSorteio& pSorteio);

protected:
    bool eventFilter(QObject* pObjeto, QEvent* pEvento) override;

private:
    void LimparTela();
    void edtNCupomExit();
    void edtNCupomEnter();
    void NumeroEditado();
    void CarregarCupom();
    void MostrarCupom(int pNumero);
    void MostrarDadosCupom(TCupomSorteio& pCupom);
    void RecusarCupom(const QString& pMotivo);
    void btnConfirmarClick();
    void SetCupomValido(bool pValido);

    std::unique_ptr<Ui::TFCupom> ui;
    TSorteio* Sorteio; // not owned
    bool cupomValido = false;
};
