#pragma once

#include "forms/TFPadrao.h"
#include "records/TImagem.h"

#include <memory>

class TPremio;

namespace Ui {
class TFCadPremio;
}

// The prize dialog: includes, edits, shows or deletes one prize with its description and
// picture. The prize commands store the change and report their own failures.
class TFCadPremio : public TFPadrao {
    Q_OBJECT
public:
    enum TFuncao { Incluir = 0, Editar = 1, Visualizar = 2, Excluir = 3 };

    explicit TFCadPremio(QWidget* pPai = nullptr);
    ~TFCadPremio() override;

    // A new prize. True when the dialog closed with OK.
    static bool Abrir();
    // pFuncao Editar, Visualizar or Excluir on a loaded prize, which stays the caller's.
    static bool Abrir(TPremio& pPremio, int pFuncao);

    // pPremio null for Incluir.
    void Preparar(TPremio* pPremio, int pFuncao);
    const TImagem& Imagem() const { return fImagem; }
    bool LimparImagem() const { return limparImg; }

private:
    void bntOKClick();
    bool Salvar();
    void btAlterarImagemClick();
    void btnRemoverImagemClick();
    void MostrarImagem();

    std::unique_ptr<Ui::TFCadPremio> ui;
    TPremio* premio = nullptr; // not owned
    int funcao = Incluir;
    bool limparImg = false;
    TImagem fImagem;
};
