/*
 * Lets the user load a picture from a file or clear it, working on a copy that is handed back only
 * when the dialog closes with OK after a change. The file is chosen through gEscolher, which runs
 * the window's own QFileDialog unless a replacement was installed with SetEscolherArquivo. The
 * choice is offered at once when exec first shows the window, and again on each Abrir click.
 * Carregar and acLimparExecute update the copy, set vAlterou and redraw the picture.
 */
#include "forms/TFCarregaImagem.h"

#include "ui_TFCarregaImagem.h"

#include "forms/TErroJanela.h"
#include "output/TMsgs.h"

#include <QFileDialog>
#include <QShowEvent>

namespace {
// An empty text stands for a cancelled dialog or no selection, and acAbrirExecute then loads
// nothing.
QString EscolherNoDialogo(QFileDialog& pDialogo) {
    if (pDialogo.exec() != QDialog::Accepted || pDialogo.selectedFiles().isEmpty())
        return {};
    return pDialogo.selectedFiles().constFirst();
}

// Shared by every instance; a replacement set through SetEscolherArquivo stays in force until it
// is reset.
TFCarregaImagem::TEscolherArquivo gEscolher = EscolherNoDialogo;
} // namespace

void TFCarregaImagem::SetEscolherArquivo(TEscolherArquivo pEscolher) {
    // An empty function restores the modal file dialog, so passing nullptr undoes a test's
    // replacement.
    gEscolher = pEscolher ? std::move(pEscolher) : TEscolherArquivo(EscolherNoDialogo);
}

TFCarregaImagem::TFCarregaImagem(QWidget* pPai)
    : TFPadrao(pPai), ui(std::make_unique<Ui::TFCarregaImagem>()), OpenImagem(new QFileDialog(this)) {
    ui->setupUi(this);
    SetKeyPreview(true);
    OpenImagem->setObjectName(QStringLiteral("OpenImagem"));
    OpenImagem->setFileMode(QFileDialog::ExistingFile);
    OpenImagem->setAcceptMode(QFileDialog::AcceptOpen);
    OpenImagem->setDefaultSuffix(QStringLiteral("jpg"));
    // Every kind the prize accepts is listed at first; the single kinds follow.
    OpenImagem->setNameFilters({QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"),
                                QStringLiteral("Imagem JPEG (*.jpg)"), QStringLiteral("Imagem JPEG (*.jpeg)"),
                                QStringLiteral("Imagem Bitmap (*.bmp)"), QStringLiteral("Imagem PNG (*.png)")});
    connect(ui->btnAbrir, &QPushButton::clicked, this, [this] { acAbrirExecute(); });
    connect(ui->btnLimpar, &QPushButton::clicked, this, [this] { acLimparExecute(); });
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, acEsc(), &QAction::trigger);
}

TFCarregaImagem::~TFCarregaImagem() = default;

bool TFCarregaImagem::Abrir(TImagem& pImagem, bool pPesquisarImagem) {
    TFCarregaImagem janela;
    janela.Preparar(pImagem, pPesquisarImagem);
    // A dialog closed with OK but with nothing loaded or cleared returns false and leaves pImagem
    // untouched.
    if (janela.exec() != QDialog::Accepted || !janela.Alterou())
        return false;
    pImagem = janela.Imagem();
    return true;
}

void TFCarregaImagem::Preparar(const TImagem& pImagem, bool pPesquisarImagem) {
    // Reset so that only a load or clear made during this showing counts as a change.
    vAlterou = false;
    vPesquisarImagem = pPesquisarImagem;
    fImagem = pImagem;
    Mostrar();
}

// Runs before the loop of exec() starts, so the file dialog is the first thing the user meets.
void TFCarregaImagem::showEvent(QShowEvent* pEvento) {
    TFPadrao::showEvent(pEvento);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only the show caused by exec opens the file dialog, so it does not come back each
    // time the window reappears.
    if (!pEvento->spontaneous())
        acAbrirExecute();
}

void TFCarregaImagem::acAbrirExecute() {
    TErroJanela::Proteger([this] {
        const QString arquivo = gEscolher(*OpenImagem);
        if (!arquivo.isEmpty())
            Carregar(arquivo);
    });
}

// An unreadable file leaves the picture as it was.
void TFCarregaImagem::Carregar(const QString& pArquivo) {
    // Reading into a separate TImagem keeps fImagem intact until the read succeeds.
    // CarregarArquivo answers with an error text, empty on success.
    TImagem lida;
    const QString erro = lida.CarregarArquivo(pArquivo);
    if (!erro.isEmpty()) {
        TMsgs::Stop(erro);
        return;
    }
    fImagem = lida;
    vAlterou = true;
    Mostrar();
}

void TFCarregaImagem::acLimparExecute() {
    fImagem.Limpar();
    // Clearing counts as a change, so Abrir hands back the empty picture. TFCadPremio then sets
    // its removal flag from whether that picture is empty.
    vAlterou = true;
    Mostrar();
}

void TFCarregaImagem::Mostrar() { ui->img->SetImagem(fImagem.imagem); }
