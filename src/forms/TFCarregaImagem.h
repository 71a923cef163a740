#pragma once

#include "forms/TFPadrao.h"
#include "records/TImagem.h"

#include <functional>
#include <memory>

class QFileDialog;

namespace Ui {
class TFCarregaImagem;
}

// The picture dialog: loads a picture from a file or clears it. The file dialog opens as
// soon as the window shows, since choosing a file is what the user came for.
class TFCarregaImagem : public TFPadrao {
    Q_OBJECT
public:
    // How a file is chosen with the prepared file dialog: the name, or an empty text when
    // the user gave up. By default the dialog runs modally; tests choose without it.
    using TEscolherArquivo = std::function<QString(QFileDialog&)>;
    static void SetEscolherArquivo(TEscolherArquivo pEscolher);

    explicit TFCarregaImagem(QWidget* pPai = nullptr);
    ~TFCarregaImagem() override;

    // Shows a copy of pImagem. True when the dialog closed with OK after the picture was
    // loaded or cleared in it; only then does pImagem take the dialog's picture.
    static bool Abrir(TImagem& pImagem, bool pPesquisarImagem);

    void Preparar(const TImagem& pImagem, bool pPesquisarImagem);
    const TImagem& Imagem() const { return fImagem; }
    bool Alterou() const { return vAlterou; }
    bool PesquisarImagem() const { return vPesquisarImagem; }

protected:
    void showEvent(QShowEvent* pEvento) override;

private:
    void acAbrirExecute();
    void acLimparExecute();
    void Carregar(const QString& pArquivo);
    void Mostrar();

    std::unique_ptr<Ui::TFCarregaImagem> ui;
    QFileDialog* OpenImagem; // child of the window
    TImagem fImagem;
    bool vPesquisarImagem = false;
    bool vAlterou = false;
};
