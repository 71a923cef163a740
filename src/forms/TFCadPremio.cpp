/*
 * Runs the prize dialog in one of four modes. Preparar fills the fields and, for viewing or
 * deleting, disables them. The picture buttons change only a working copy of the picture, plus a
 * flag saying the stored picture must be removed. OK checks the description, then passes
 * description, picture and flag to the prize command that matches the mode. The static Abrir
 * overloads build, prepare and run the window modally, so Preparar always comes before exec.
 */
#include "forms/TFCadPremio.h"

#include "ui_TFCadPremio.h"

#include "access/TCmdUsuario.h"
#include "access/TValidadorMaiusculas.h"
#include "commands/TCmdPremio.h"
#include "db/ECaractereInvalido.h"
#include "forms/TErroJanela.h"
#include "forms/TFCarregaImagem.h"
#include "output/TMsgs.h"
#include "records/TPremio.h"

namespace {
// Any value other than Editar, Visualizar or Excluir, Incluir included, gives the include title.
QString Titulo(int pFuncao) {
    switch (pFuncao) {
    case TFCadPremio::Editar: return QStringLiteral("Editar Prêmio");
    case TFCadPremio::Visualizar: return QStringLiteral("Visualizar Prêmio");
    case TFCadPremio::Excluir: return QStringLiteral("Excluir Prêmio");
    default: return QStringLiteral("Incluir Prêmio");
    }
}
} // namespace

TFCadPremio::TFCadPremio(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFCadPremio>()) {
    ui->setupUi(this);
    SetKeyPreview(true);
    ui->edtDescricao->setValidator(new TValidadorMaiusculas(ui->edtDescricao));
    connect(ui->bntOK, &QPushButton::clicked, this, [this] { bntOKClick(); });
    // Cancel triggers the base window's acEsc action instead of rejecting directly, so the button
    // and that action share one path.
    connect(ui->bntCancelar, &QPushButton::clicked, acEsc(), &QAction::trigger);
    connect(ui->btAlterarImagem, &QPushButton::clicked, this, [this] { btAlterarImagemClick(); });
    connect(ui->btnRemoverImagem, &QPushButton::clicked, this, [this] { btnRemoverImagemClick(); });
}

TFCadPremio::~TFCadPremio() = default;

bool TFCadPremio::Abrir() {
    TFCadPremio janela;
    janela.Preparar(nullptr, Incluir);
    return janela.exec() == QDialog::Accepted;
}

bool TFCadPremio::Abrir(TPremio& pPremio, int pFuncao) {
    TFCadPremio janela;
    janela.Preparar(&pPremio, pFuncao);
    // A stored picture that can't be read opens as none: the prize can still get a new one.
    if (!pPremio.AvisoImagem().isEmpty())
        TMsgs::Atencao(pPremio.AvisoImagem());
    return janela.exec() == QDialog::Accepted;
}

void TFCadPremio::Preparar(TPremio* pPremio, int pFuncao) {
    premio = pPremio;
    // Without a prize the mode falls back to Incluir, so a null pPremio with Editar still opens as
    // an inclusion and Salvar never reaches premio->codigo() on it.
    funcao = premio ? pFuncao : Incluir;
    // Reset so that a new preparation starts with no removal pending from a previous one.
    limparImg = false;
    setWindowTitle(Titulo(funcao));
    ui->lblNumCodigo->setText(premio ? QString::number(premio->codigo()) : QString());
    ui->edtDescricao->setText(premio ? premio->descricao() : QString());
    // The picture buttons work on this member only; the prize object is not touched until a
    // command runs on OK.
    fImagem = premio ? premio->Imagem() : TImagem();
    MostrarImagem();
    // OK is not in this list, so in Excluir mode it stays enabled and confirms the deletion.
    const bool somenteLeitura = funcao == Visualizar || funcao == Excluir;
    for (QWidget* controle : {static_cast<QWidget*>(ui->pmlDados), static_cast<QWidget*>(ui->grpFoto),
                              static_cast<QWidget*>(ui->btAlterarImagem), static_cast<QWidget*>(ui->btnRemoverImagem)})
        controle->setEnabled(!somenteLeitura);
}

void TFCadPremio::bntOKClick() {
    // The dialog is accepted only when Salvar returns true, so a refused description leaves it
    // open with the focus on that field.
    TErroJanela::Proteger([this] {
        if (Salvar())
            accept();
    });
}

// The dialog closes after a command whatever it answers: the command has told the user.
bool TFCadPremio::Salvar() {
    const QString descricao = ui->edtDescricao->text();
    // A description of spaces only counts as empty. Viewing and deleting skip both checks on the
    // text.
    if ((funcao == Incluir || funcao == Editar) && descricao.trimmed().isEmpty()) {
        TMsgs::Atencao(QStringLiteral("Preencha a descrição para salvar o registro."));
        ui->edtDescricao->setFocus();
        return false;
    }
    if (funcao == Incluir || funcao == Editar) {
        try {
            // A bad character is reported by throwing ECaractereInvalido, whose message is shown
            // while the dialog stays open.
            TPremio::ValidarDescricao(descricao);
        } catch (const ECaractereInvalido& e) {
            TMsgs::Atencao(e.Mensagem());
            ui->edtDescricao->setFocus();
            return false;
        }
    }
    TCmdPremio comando;
    switch (funcao) {
    case Incluir:
        // Code 0 is passed for the new prize, with the active user as its author.
        comando.NovoPremio(0, TCmdUsuario::GetInstance().GetUsuarioAtivo(), descricao, fImagem);
        break;
    // After Remover, fImagem is empty and limparImg is true, so both travel together to the
    // command.
    case Editar: comando.EditarPremio(premio->codigo(), descricao, fImagem, limparImg); break;
    case Excluir: comando.ExcluirPremio(*premio); break;
    // Visualizar runs no command and still returns true, so OK just closes the dialog.
    default: break;
    }
    return true;
}

// A picture chosen after "Remover" is the one the user wants kept, so it ends the removal;
// a picture cleared in the picture dialog is a removal too.
void TFCadPremio::btAlterarImagemClick() {
    // Only an inclusion opens the picture dialog with pPesquisarImagem set. Nothing changes here
    // when that dialog closes without a load or a clear.
    if (!TFCarregaImagem::Abrir(fImagem, funcao == Incluir))
        return;
    limparImg = fImagem.Vazia();
    MostrarImagem();
}

void TFCadPremio::btnRemoverImagemClick() {
    // Only the working copy is cleared; the stored picture is affected when OK sends limparImg
    // with the edit.
    fImagem.Limpar();
    limparImg = true;
    MostrarImagem();
}

void TFCadPremio::MostrarImagem() { ui->imagem->SetImagem(fImagem.imagem); }
