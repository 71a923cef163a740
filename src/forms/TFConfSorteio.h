#pragma once

#include "forms/TFPadrao.h"

#include <memory>

struct TDadosConfSorteio;

namespace Ui {
class TFConfSorteio;
}

// The promotion's settings: texts, refresh interval, coupon switches, the person who gets
// the winner notices, the draw server and this computer's winners display. It edits the
// program's one settings instance, so what is saved is in force at once. Making this
// computer the draw server and printing account data on coupons are for the supervisor.
class TFConfSorteio : public TFPadrao {
    Q_OBJECT
public:
    explicit TFConfSorteio(QWidget* pPai = nullptr);
    ~TFConfSorteio() override;

    // Shows the settings modally over the active window. A database error while loading
    // them is shown to the user and nothing opens.
    static void Abrir();

    void CarregarTela();
    // Hides what only the supervisor may change from everybody else.
    void AjustarUsuario();

protected:
    bool FormKeyPress(QKeyEvent* pEvento) override;

private:
    void AjustarServidor();
    void OcultarDadosConta();
    void ExibirDicaServidor(bool pExibir);
    void PosicionarServidor();
    void DefinirServidor();
    void Confirmar();
    bool ValidarDados();
    bool EmailValido() const;
    TDadosConfSorteio DadosDaTela() const;
    void LimitarInstrucao();

    std::unique_ptr<Ui::TFConfSorteio> ui;
    // Until the window is fitted to another user the server's name follows its caption.
    bool fServidorADireita = false;
    // Length of the instructions as they will be stored, before the latest edit.
    int fTamanhoInstrucao = 0;
};
