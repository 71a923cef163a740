/*
 * Lays out and fills the full-screen winners display. The designed geometry of each scaled control
 * is stored once and scaled with TEscalaTela at every Alinhar. A reload lays out the header and
 * messages, loads just enough draws for the grid, and fills the winner-of-the-day panel from the
 * newest draw if it is dated today. It then lays out again for that panel's visibility and
 * rebuilds the grid of TPainelGanhador. Resizes call Alinhar at once but defer the reload to a
 * zero-interval single-shot timer. Atualizar guards against re-entry, and pictures are drawn from
 * two TCacheImagens, which keep only what is on screen.
 */
#include "app/TFDisplayGanhadores.h"
#include "ui_TFDisplayGanhadores.h"

#include "app/TAjusteTexto.h"
#include "app/TCarregaGanhadores.h"
#include "app/TEncaixe.h"
#include "app/TFundoDegrade.h"
#include "app/TGradeGanhadores.h"
#include "app/TPainelGanhador.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "util/TRelogio.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <exception>

namespace {
// Set by the constructor and cleared by the destructor only if it still points at that object, so
// Instancia() never returns a destroyed display.
TFDisplayGanhadores* gDisplay = nullptr;

// A text's designed font: pixels on the 1366 x 768 screen, and whether it is bold.
struct TFonteDesenho {
    QLabel* rotulo;
    int pixels;
    bool negrito;
};
} // namespace

// GuardarDesenho must run before the first Alinhar, because Alinhar scales from the stored
// geometry. pnlPublicidade is hidden before that, so TEncaixe gives it no room.
TFDisplayGanhadores::TFDisplayGanhadores(QWidget* pPai)
    : QDialog(pPai), ui(std::make_unique<Ui::TFDisplayGanhadores>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->pnlPublicidade->hide();
    GuardarDesenho();
    // With an interval of 0 and a single shot, all the resizes of one event burst restart the same
    // timer and lead to a single reload.
    fRecarga.setSingleShot(true);
    fRecarga.setInterval(0);
    connect(&fRecarga, &QTimer::timeout, this, &TFDisplayGanhadores::RecarregarPedido);
    Alinhar();
    gDisplay = this;
}

TFDisplayGanhadores::~TFDisplayGanhadores() {
    if (gDisplay == this)
        gDisplay = nullptr;
}

// The dialog lives on the stack for the duration of exec(), so gDisplay points at it exactly while
// it is shown.
void TFDisplayGanhadores::Abrir(QWidget* pPai) {
    TFDisplayGanhadores janela(pPai);
    janela.setWindowState(Qt::WindowFullScreen);
    janela.exec();
}

TFDisplayGanhadores* TFDisplayGanhadores::Instancia() { return gDisplay; }

void TFDisplayGanhadores::GuardarDesenho() {
    const QWidget* desenhados[] = {ui->pnlCabecalho,   ui->pnlLogoHotel,   ui->pnlLogoKVEX,   ui->pnlPublicidade,
                                   ui->pnlMsg,         ui->pnlGanhadorDia, ui->lblPromocao,   ui->lblNomePromocao,
                                   ui->lblInstrucao,   ui->lblMensagem,    ui->lblSortudoHoje, ui->imgGanDia,
                                   ui->lblNomeGanDia,  ui->imgPremio,      ui->lblDescPremio, ui->lblUltGan};
    for (const QWidget* w : desenhados)
        fDesenho.insert(w, w->geometry());
    // Measured from the panel's right edge, so a wider screen moves the prize picture right
    // instead of leaving a gap there.
    fDistanciaImgPremio = ui->pnlGanhadorDia->width() - ui->imgPremio->x();
}

// A widget that GuardarDesenho did not store gets QHash's default, an empty QRect.
void TFDisplayGanhadores::Escalar(QWidget* pWidget) { pWidget->setGeometry(fEscala(fDesenho.value(pWidget))); }

bool TFDisplayGanhadores::Ocioso() const {
    // True only when no deferred reload is pending, none is running, and neither cache reports
    // work in progress.
    return !fRecarga.isActive() && !fRecarregando && !fPremios.Ocupado() && !fFotos.Ocupado();
}

void TFDisplayGanhadores::Atualizar() {
    // A nested call, for example from the timer during a reload, only sets the flag; the loop
    // below then runs one more full reload.
    if (fRecarregando) {
        fRecargaPedida = true;
        return;
    }
    fRecarregando = true;
    // The guard clears the flag even when Recarregar throws, so a database error does not block
    // every later reload.
    const auto fim = qScopeGuard([this] { fRecarregando = false; });
    do {
        fRecargaPedida = false;
        Recarregar();
    } while (fRecargaPedida);
    // Reached only when the loop ends without an exception, so a failure is reported again only
    // after a reload has succeeded.
    fErroAvisado = false;
}

void TFDisplayGanhadores::Recarregar() {
    // A resize still waiting is answered by this reload.
    fRecarga.stop();
    ui->lblNomePromocao->setText(TConfigSorteio::GetInstance().nomePromocao());
    MostrarMensagens();
    // The messages panel may have just been hidden, so the grid area is measured only after this
    // layout.
    Alinhar();
    // The draws the grid could show with the winner of the day's room, one that may be the
    // winner of the day, and one more to tell whether some are left out.
    const int capacidade = TGradeGanhadores::Capacidade(ui->pnlGanhadores->size(), fEscala);
    // A grid that holds 12 entries asks for 14 rows.
    TCarregaGanhadores carga(capacidade + 2);
    const QList<TGanhadorExibido>& lista = carga.Ganhadores();
    // The newest draw counts as the winner of the day only if it is dated today, by calendar day.
    const bool temGanhadorDia = !lista.isEmpty() && lista.first().data.date() == TRelogio::Hoje();
    if (temGanhadorDia) {
        carga.PedirImagens(0, fPremios, fFotos);
        MostrarGanhadorDia(lista.first());
    }
    ui->pnlGanhadorDia->setVisible(temGanhadorDia);
    // The grid takes the room the winner of the day leaves.
    Alinhar();
    // With a winner of the day, entry 0 is shown in its panel and the grid starts at entry 1.
    MontarGrade(carga, temGanhadorDia ? 1 : 0);
}

void TFDisplayGanhadores::Alinhar() {
    // The factor is recomputed from the current size before anything is scaled.
    fEscala = TEscalaTela(size());
    for (QWidget* painel : std::initializer_list<QWidget*>{ui->pnlCabecalho, ui->pnlLogoHotel, ui->pnlLogoKVEX, ui->pnlPublicidade, ui->pnlMsg,
                            ui->pnlGanhadorDia})
        Escalar(painel);
    // Header at the top, then publicity at the very bottom, with the messages just above it; the
    // grid area gets the rest.
    TEncaixe(rect()).Topo(ui->pnlCabecalho).Base(ui->pnlPublicidade).Base(ui->pnlMsg).Resto(ui->pnlGanhadores);
    TEncaixe(ui->pnlCabecalho->rect())
        .Esquerda(ui->pnlLogoHotel)
        .Direita(ui->pnlLogoKVEX)
        .Resto(ui->pnlNomePromocao);
    TEncaixe(ui->pnlGanhadores->rect()).Topo(ui->pnlGanhadorDia).Resto(ui->pnlUltGanhadores);
    ui->imgLogoHotel->setGeometry(ui->pnlLogoHotel->rect());
    ui->imgLogoKVEX->setGeometry(ui->pnlLogoKVEX->rect());
    AlinharCabecalho();
    AlinharGanhadorDia();
    Escalar(ui->lblUltGan);
    TAjusteTexto::Ajustar(ui->lblUltGan, fEscala(21), true, ui->pnlUltGanhadores->size());
}

// The lines of the header and of the messages span their panel, centred.
void TFDisplayGanhadores::AlinharCabecalho() {
    const TFonteDesenho linhas[] = {{ui->lblPromocao, 43, true},
                                    {ui->lblNomePromocao, 32, true},
                                    {ui->lblInstrucao, 19, false},
                                    {ui->lblMensagem, 21, true}};
    for (const TFonteDesenho& l : linhas) {
        const QRect lugar = fEscala(fDesenho.value(l.rotulo));
        l.rotulo->setGeometry(0, lugar.y(), l.rotulo->parentWidget()->width(), lugar.height());
        // The designed font pixels are scaled: 43 at a factor of 1.5 gives qRound(64.5) = 65.
        TAjusteTexto::Caber(l.rotulo, fEscala(l.pixels), l.negrito);
    }
}

void TFDisplayGanhadores::AlinharGanhadorDia() {
    const QWidget* painel = ui->pnlGanhadorDia;
    Escalar(ui->lblSortudoHoje);
    TAjusteTexto::Ajustar(ui->lblSortudoHoje, fEscala(21), true, painel->size());
    Escalar(ui->imgGanDia);
    ui->imgGanDia->SetEscala(fEscala.Fator());
    QRect premio = fEscala(fDesenho.value(ui->imgPremio));
    premio.moveLeft(painel->width() - fEscala(fDistanciaImgPremio));
    ui->imgPremio->setGeometry(premio);
    ui->imgPremio->SetEscala(fEscala.Fator());

    // The name fits between the photo and the prize picture, with a gap of 7 designed pixels on
    // each side.
    const int aposFoto = ui->imgGanDia->geometry().right() + 1 + fEscala(7);
    const int antesPremio = premio.left() - fEscala(7);
    QLabel* nome = ui->lblNomeGanDia;
    // qMax keeps the name's room at 0 rather than negative when the photo and the prize picture
    // overlap on a narrow panel.
    TAjusteTexto::Ajustar(nome, fEscala(27), true, QSize(qMax(0, antesPremio - aposFoto), fEscala(45)));
    nome->move(aposFoto, fEscala(fDesenho.value(nome).y()));

    QLabel* desc = ui->lblDescPremio;
    const int topo = fEscala(fDesenho.value(desc).y());
    const QSize maximo(qMin(fEscala(fDesenho.value(desc).width()), qMax(0, antesPremio - aposFoto)),
                       qMax(0, painel->height() - topo));
    TAjusteTexto::Ajustar(desc, fEscala(13), true, maximo);
    // The description's right edge sits against the prize picture, wherever its width ends up.
    desc->move(antesPremio - desc->width(), topo);
}

void TFDisplayGanhadores::MostrarGanhadorDia(const TGanhadorExibido& pGanhador) {
    ui->imgGanDia->SetSilhueta(!pGanhador.comFoto);
    if (pGanhador.comFoto)
        ui->imgGanDia->Acompanhar(fFotos, pGanhador.pessoa);
    else
        ui->imgGanDia->SetImagem(QImage());
    if (pGanhador.premioComImagem)
        ui->imgPremio->Acompanhar(fPremios, pGanhador.premio);
    else
        ui->imgPremio->SetImagem(QImage());
    ui->lblNomeGanDia->setText(pGanhador.ganhador);
    ui->lblDescPremio->setText(QStringLiteral("Prêmio:\n") + pGanhador.descricao);
    AlinharGanhadorDia();
}

void TFDisplayGanhadores::MontarGrade(TCarregaGanhadores& pCarga, int pPrimeiro) {
    const QList<TGanhadorExibido>& lista = pCarga.Ganhadores();
    QWidget* area = ui->pnlUltGanhadores;
    area->hide();
    // Only direct TPainelGanhador children are deleted, so lblUltGan and the rest of the area's
    // controls stay.
    qDeleteAll(area->findChildren<TPainelGanhador*>(Qt::FindDirectChildrenOnly));
    QSet<int> premios, fotos;
    // The winner of the day's prize and person are added to the keep sets, so its pictures survive
    // the trimming at the end.
    for (int i = 0; i < pPrimeiro; ++i) {
        premios << lista[i].premio;
        fotos << lista[i].pessoa;
    }
    if (lista.size() > pPrimeiro) {
        const TGradeGanhadores grade(int(lista.size()) - pPrimeiro, area->size(), fEscala);
        ui->lblUltGan->setText(grade.Titulo());
        TAjusteTexto::Ajustar(ui->lblUltGan, fEscala(21), true, area->size());
        TPainelGanhador::TLugar lugar;
        lugar.margem = grade.Margem();
        lugar.unicaColuna = grade.Colunas() == 1;
        lugar.escala = fEscala;
        // The guard avoids a division by zero when the grid has no columns.
        const int largura = grade.Colunas() > 0 ? area->width() / grade.Colunas() : 0;
        const int topo = ui->lblUltGan->height() + fEscala(3);
        for (int i = 0; i < grade.Quantidade(); ++i) {
            // Entries fill row by row: with 3 columns, entry 5 goes to column 2 of row 1.
            lugar.geometria = QRect(i % grade.Colunas() * largura, i / grade.Colunas() * grade.AlturaEntrada() + topo,
                                    largura, grade.AlturaEntrada());
            const TGanhadorExibido& g = lista[pPrimeiro + i];
            // Pictures are requested before the panel is created, with the query positioned on
            // that entry's row.
            pCarga.PedirImagens(pPrimeiro + i, fPremios, fFotos);
            (new TPainelGanhador(g, lugar, fPremios, fFotos, area))->show();
            premios << g.premio;
            fotos << g.pessoa;
        }
    }
    area->show();
    // Only what is on the screen stays decoded.
    fPremios.Manter(premios);
    fFotos.Manter(fotos);
}

void TFDisplayGanhadores::MostrarMensagens() {
    const TConfigSorteio& config = TConfigSorteio::GetInstance();
    // The panel is hidden only when both the instruction and the slogan are empty.
    if (config.instrucao().isEmpty() && config.slogan().isEmpty()) {
        ui->pnlMsg->hide();
        return;
    }
    ui->lblInstrucao->setText(config.instrucao());
    ui->lblMensagem->setText(config.slogan());
}

void TFDisplayGanhadores::resizeEvent(QResizeEvent* pEvento) {
    QDialog::resizeEvent(pEvento);
    // The layout follows the new size at once; the database reload waits for the timer.
    Alinhar();
    fRecarga.start();
}

void TFDisplayGanhadores::RecarregarPedido() {
    // Only std::exception is caught here.
    try {
        Atualizar();
    } catch (const std::exception& e) {
        // Nothing may leave an event handler; whoever looks at the screen learns once why
        // it stopped changing, not at every resize.
        if (!fErroAvisado) {
            fErroAvisado = true;
            TMsgs::Stop(QString::fromUtf8(e.what()));
        }
    }
}

void TFDisplayGanhadores::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TFundoDegrade::Pintar(p, rect());
}

// The base class is never called, so no key, Enter included, reaches QDialog's own handling; Esc
// closes the display through accept.
void TFDisplayGanhadores::keyPressEvent(QKeyEvent* pEvento) {
    if (pEvento->key() == Qt::Key_Escape)
        accept();
    pEvento->accept();
}

// The window system's close (a key combination, the task bar) would let anyone in the lobby
// put the display away; only Esc and the program itself close it.
void TFDisplayGanhadores::closeEvent(QCloseEvent* pEvento) {
    // Closes that come from the window system are spontaneous and are ignored; accept() from Esc
    // and the program's own closes get through.
    if (pEvento->spontaneous()) {
        pEvento->ignore();
        return;
    }
    QDialog::closeEvent(pEvento);
}
