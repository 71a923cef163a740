#include "app/TFDisplayGanhadores.h"
#include "ui_TFDisplayGanhadores.h"

#include "app/TControleSorteio.h"
#include "app/TEncaixe.h"
#include "app/TFundoDegrade.h"
#include "app/TGradeGanhadores.h"
#include "app/TPainelGanhador.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "records/TManipulaImagem.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <exception>

namespace {
TFDisplayGanhadores* gDisplay = nullptr;

// Labels that span their panel keep their height and follow its width.
void LarguraToda(QWidget* pRotulo) {
    pRotulo->setGeometry(0, pRotulo->y(), pRotulo->parentWidget()->width(), pRotulo->height());
}
} // namespace

TFDisplayGanhadores::TFDisplayGanhadores(QWidget* pPai)
    : QDialog(pPai), ui(std::make_unique<Ui::TFDisplayGanhadores>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->pnlPublicidade->hide();
    fDistanciaImgPremio = ui->pnlGanhadorDia->width() - ui->imgPremio->x();
    for (QLabel* rotulo : {ui->lblSortudoHoje, ui->lblNomeGanDia, ui->lblUltGan})
        rotulo->adjustSize();
    gDisplay = this;
}

TFDisplayGanhadores::~TFDisplayGanhadores() {
    if (gDisplay == this)
        gDisplay = nullptr;
}

void TFDisplayGanhadores::Abrir(QWidget* pPai) {
    TFDisplayGanhadores janela(pPai);
    janela.setWindowState(Qt::WindowFullScreen);
    janela.exec();
}

TFDisplayGanhadores* TFDisplayGanhadores::Instancia() { return gDisplay; }

void TFDisplayGanhadores::Atualizar() {
    ui->lblNomePromocao->setText(TConfigSorteio::GetInstance().nomePromocao());
    const std::unique_ptr<TGenericList<TSorteio>> sorteios = TControleSorteio::CarregarGanhadores();
    const bool temGanhadorDia = !sorteios->IsEmpty() && sorteios->First()->Data().date() == TRelogio::Hoje();
    if (temGanhadorDia) {
        MostrarGanhadorDia(*sorteios->First());
        sorteios->Delete(0);
    }
    ui->pnlGanhadorDia->setVisible(temGanhadorDia);
    // The grid takes the room the winner of the day leaves.
    Alinhar();
    MontarGrade(*sorteios);
    MostrarMensagens();
}

void TFDisplayGanhadores::Alinhar() {
    TEncaixe(rect()).Topo(ui->pnlCabecalho).Base(ui->pnlPublicidade).Base(ui->pnlMsg).Resto(ui->pnlGanhadores);
    TEncaixe(ui->pnlCabecalho->rect())
        .Esquerda(ui->pnlLogoHotel)
        .Direita(ui->pnlLogoKVEX)
        .Resto(ui->pnlNomePromocao);
    TEncaixe(ui->pnlGanhadores->rect()).Topo(ui->pnlGanhadorDia).Resto(ui->pnlUltGanhadores);
    ui->imgLogoHotel->setGeometry(ui->pnlLogoHotel->rect());
    ui->imgLogoKVEX->setGeometry(ui->pnlLogoKVEX->rect());
    for (QWidget* rotulo : {ui->lblPromocao, ui->lblNomePromocao, ui->lblInstrucao, ui->lblMensagem})
        LarguraToda(rotulo);
    ui->imgPremio->move(ui->pnlGanhadorDia->width() - fDistanciaImgPremio, ui->imgPremio->y());
}

void TFDisplayGanhadores::MostrarGanhadorDia(const TSorteio& pSorteio) {
    TImagem foto;
    TManipulaImagem::CarregarFotoPessoa(pSorteio.Cupom->PessoaCod(), foto);
    ui->imgGanDia->SetImagem(foto.imagem);
    ui->lblNomeGanDia->setText(pSorteio.ganhador());
    ui->lblNomeGanDia->adjustSize();
    ui->lblNomeGanDia->move(ui->imgGanDia->x() + ui->imgGanDia->width() + 7, ui->lblNomeGanDia->y());

    const TPremio* premio = pSorteio.Premio();
    ui->imgPremio->SetImagem(premio ? premio->Imagem().imagem : QImage());
    QLabel* desc = ui->lblDescPremio;
    desc->setText(QStringLiteral("Prêmio:\n") + (premio ? premio->descricao() : QString()));
    desc->resize(desc->width(), desc->heightForWidth(desc->width()));
    desc->move(ui->imgPremio->x() - 7 - desc->width(), desc->y());
}

void TFDisplayGanhadores::MontarGrade(const TGenericList<TSorteio>& pSorteios) {
    QWidget* area = ui->pnlUltGanhadores;
    area->hide();
    qDeleteAll(area->findChildren<TPainelGanhador*>(Qt::FindDirectChildrenOnly));
    if (!pSorteios.IsEmpty()) {
        const TGradeGanhadores grade(pSorteios.Count(), area->size());
        ui->lblUltGan->setText(grade.Titulo());
        ui->lblUltGan->adjustSize();
        const int largura = grade.Colunas() > 0 ? area->width() / grade.Colunas() : 0;
        for (int i = 0; i < grade.Quantidade(); ++i) {
            const int linha = i / grade.Colunas();
            const int coluna = i % grade.Colunas();
            const QRect lugar(coluna * largura,
                              linha * TGradeGanhadores::kAlturaEntrada + ui->lblUltGan->height() + 3, largura,
                              TGradeGanhadores::kAlturaEntrada);
            auto* painel = new TPainelGanhador(*pSorteios[i], lugar, grade.Margem(), grade.Colunas() == 1, area);
            painel->show();
        }
    }
    area->show();
}

void TFDisplayGanhadores::MostrarMensagens() {
    const TConfigSorteio& config = TConfigSorteio::GetInstance();
    if (config.instrucao().isEmpty() && config.slogan().isEmpty()) {
        ui->pnlMsg->hide();
        Alinhar();
        return;
    }
    ui->lblInstrucao->setText(config.instrucao());
    ui->lblMensagem->setText(config.slogan());
}

void TFDisplayGanhadores::resizeEvent(QResizeEvent* pEvento) {
    QDialog::resizeEvent(pEvento);
    Alinhar();
    try {
        Atualizar();
    } catch (const std::exception& e) {
        // Nothing may leave an event handler; whoever looks at the screen learns why it is empty.
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}

void TFDisplayGanhadores::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TFundoDegrade::Pintar(p, rect());
}

void TFDisplayGanhadores::keyPressEvent(QKeyEvent* pEvento) {
    if (pEvento->key() == Qt::Key_Escape)
        accept();
    pEvento->accept();
}

// The window system's close (a key combination, the task bar) would let anyone in the lobby
// put the display away; only Esc and the program itself close it.
void TFDisplayGanhadores::closeEvent(QCloseEvent* pEvento) {
    if (pEvento->spontaneous()) {
        pEvento->ignore();
        return;
    }
    QDialog::closeEvent(pEvento);
}
