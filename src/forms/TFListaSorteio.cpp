/*
 * Lists the draws whose date falls in a period, by default from seven days ago to the end of
 * today, narrowed by type and status through the selection dialog, and runs the draw commands on
 * the selected row. Every button goes through Executar, which shows any error to the user and,
 * except for search and selection, reads the list again and gives the grid the focus. Which
 * buttons are enabled is worked out from the texts shown in the current row, so PreencherLinha and
 * AtualizarBotoes must agree on those texts. The carregando flag silences row-change updates while
 * Carregar rebuilds the grid.
 */
#include "forms/TFListaSorteio.h"

#include "ui_TFListaSorteio.h"

#include "commands/TCmdSorteio.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TTransacao.h"
#include "forms/TBotaoAcao.h"
#include "forms/TFAtaSorteio.h"
#include "forms/TFBuscar.h"
#include "forms/TFCadSorteio.h"
#include "forms/TFSelecaoSorteio.h"
#include "forms/TFuncaoUtil.h"
#include "forms/TOperadorSorteio.h"
#include "output/TMsgs.h"
#include "records/TSorteio.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <exception>

namespace {

// Columns in display order; ccColunas is their count and sizes the width and header tables.
enum TColuna { ccCodigo, ccData, ccTipo, ccAutomatico, ccStatus, ccGanhador, ccCupom, ccPremio, ccColunas };
const int kLarguras[ccColunas] = {54, 64, 64, 76, 64, 364, 48, 55};
// UTF-8 literals, turned into QString with fromUtf8 in IniciarGrid.
const char* const kCabecalhos[ccColunas] = {"Cód.", "Data", "Tipo", "Automático", "Status", "Ganhador", "Cupom",
                                            "Prêmio"};
constexpr int kDiasAntes = 7;

// Shared by PreencherLinha and AtualizarBotoes: the prize button is enabled by comparing the cell
// with this same text.
const QString kRetirado = QStringLiteral("Retirado");

QDateTime InicioDoDia(const QDate& pDia) { return QDateTime(pDia, QTime(0, 0)); }
// sor_data is compared with BETWEEN, so a day ends at its last second: a period of 01/03 to 05/03
// covers 01/03 00:00:00 to 05/03 23:59:59.
QDateTime FimDoDia(const QDate& pDia) { return QDateTime(pDia, QTime(23, 59, 59)); }

} // namespace

TFListaSorteio::TFListaSorteio(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFListaSorteio>()) {
    ui->setupUi(this);
    TBotaoAcao::Ligar(ui->btnPesquisar, ui->acPesquisar);
    TBotaoAcao::Ligar(ui->btnSelecao, ui->acSelecao);
    // Search and selection pass false: Selecao reads the list itself when confirmed, and a search
    // only moves the current cell.
    connect(ui->acPesquisar, &QAction::triggered, this, [this] { Executar([this] { Pesquisar(); }, false); });
    connect(ui->acSelecao, &QAction::triggered, this, [this] { Executar([this] { Selecao(); }, false); });
    const std::pair<QPushButton*, std::function<void()>> comandos[] = {
        {ui->btnIncluir, [this] { Incluir(); }},
        {ui->btnEditar, [this] { AbrirCadastro(TFCadSorteio::fcEditar); }},
        {ui->btnVisualizar, [this] { Visualizar(); }},
        {ui->btnExcluir, [this] { AbrirCadastro(TFCadSorteio::fcExcluir); }},
        {ui->btnRealizar, [this] { Realizar(); }},
        {ui->btnCancelar, [this] { Cancelar(); }},
        {ui->btnPremioRetirado, [this] { RetirarPremio(); }},
    };
    for (const auto& [botao, comando] : comandos)
        connect(botao, &QPushButton::clicked, this, [this, comando] { Executar(comando); });
    connect(ui->Grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!carregando)
            AtualizarBotoes();
    });
    // Opening a row edits the draw while it can still change; afterwards it is only viewed.
    TFuncaoUtil::AoAbrirLinha(ui->Grid, [this] {
        if (ui->btnEditar->isEnabled())
            ui->btnEditar->click();
        else if (ui->btnVisualizar->isEnabled())
            ui->btnVisualizar->click();
    });
    dataFim = FimDoDia(TRelogio::Hoje());
    dataInicio = InicioDoDia(TRelogio::Hoje().addDays(-kDiasAntes));
    IniciarGrid();
    AtualizarBotoes();
}

TFListaSorteio::~TFListaSorteio() = default;

QTableWidget* TFListaSorteio::Grid() const { return ui->Grid; }

void TFListaSorteio::Abrir() {
    TFListaSorteio janela;
    // A load error is shown and the window never opens.
    try {
        janela.Carregar();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
        return;
    }
    janela.exec();
}

QStringList TFListaSorteio::ScriptSorteios() const {
    QStringList sql{QStringLiteral("SELECT s.sor_codigo"),
                    QStringLiteral("     , s.sor_data"),
                    QStringLiteral("     , s.sor_tipo"),
                    QStringLiteral("     , s.pre_codigo"),
                    QStringLiteral("     , s.sor_automatico"),
                    QStringLiteral("     , s.sor_status"),
                    QStringLiteral("     , s.cps_codgan"),
                    QStringLiteral("     , s.sor_pretirado"),
                    QStringLiteral("     , c.cps_nome"),
                    QStringLiteral("  FROM sorteio s"),
                    QStringLiteral("    LEFT JOIN cupomsorteio c ON s.cps_codgan = c.cps_codigo"),
                    QStringLiteral("  WHERE s.sor_data BETWEEN ") + TSQL::ToStr(dataInicio, QStringLiteral("NULL")) +
                        QStringLiteral(" AND ") + TSQL::ToStr(dataFim, QStringLiteral("NULL"))};
    // A negative type or status means no filter on it.
    if (tipo >= 0)
        sql << QStringLiteral("     AND s.sor_tipo = ") + TSQL::ToStr(tipo);
    if (status >= 0)
        sql << QStringLiteral("     AND s.sor_status = ") + TSQL::ToStr(status);
    sql << QStringLiteral("  ORDER BY s.sor_data, s.sor_codigo");
    return sql;
}

void TFListaSorteio::Carregar() {
    const QScopedValueRollback<bool> preenchendo(carregando, true);
    // Only the row is kept; the column goes back to 0 after the reload.
    const int linhaAnterior = ui->Grid->currentRow();
    IniciarGrid();
    {
        TQueryEmprestada qry(Dm().GetQuery());
        qry->SQL() = ScriptSorteios();
        qry->Open();
        // All rows are fetched before RecordCount sizes the grid; an empty result still gets one
        // empty row.
        qry->FetchAll();
        ui->Grid->setRowCount(qMax(1, qry->RecordCount()));
        qry->First();
        for (int linha = 0; !qry->Eof(); qry->Next(), ++linha)
            PreencherLinha(linha, *qry);
    }
    TFuncaoUtil::PadronizarGrid(ui->Grid);
    // Row 0 is the fallback when no row was current (-1); a shorter list clamps to its last row.
    if (linhaAnterior > 0)
        ui->Grid->setCurrentCell(qMin(linhaAnterior, ui->Grid->rowCount() - 1), 0);
    else
        ui->Grid->setCurrentCell(0, 0);
    setWindowTitle(QStringLiteral("Sorteios - De ") + dataInicio.toString(QStringLiteral("dd/MM/yy")) +
                   QStringLiteral(" à ") + dataFim.toString(QStringLiteral("dd/MM/yy")));
    AtualizarBotoes();
}

void TFListaSorteio::IniciarGrid() {
    // Row buttons stay disabled until AtualizarBotoes looks at the rebuilt grid.
    for (QPushButton* botao : {ui->btnVisualizar, ui->btnEditar, ui->btnExcluir, ui->btnRealizar, ui->btnCancelar,
                               ui->btnPremioRetirado})
        botao->setEnabled(false);
    QTableWidget* grid = ui->Grid;
    // Going to zero rows first discards the old items, leaving one empty row.
    grid->setRowCount(0);
    grid->setRowCount(1);
    grid->setColumnCount(ccColunas);
    QStringList cabecalhos;
    for (const char* texto : kCabecalhos)
        cabecalhos << QString::fromUtf8(texto);
    grid->setHorizontalHeaderLabels(cabecalhos);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < ccColunas; ++c)
        grid->setColumnWidth(c, kLarguras[c]);
    grid->horizontalHeader()->setSectionResizeMode(ccGanhador, QHeaderView::Stretch);
}

void TFListaSorteio::PreencherLinha(int pLinha, const TQuery& pQry) {
    const int statusLinha = pQry.FieldByName(QStringLiteral("sor_status")).AsInteger();
    const int cupom = pQry.FieldByName(QStringLiteral("cps_codgan")).AsInteger();
    QString ganhador;
    // Only a run draw names a winner; a run draw with coupon 0 says there were no valid coupons.
    if (statusLinha == TSorteio::stRealizado)
        ganhador = cupom ? pQry.FieldByName(QStringLiteral("cps_nome")).AsString().trimmed()
                         : QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS");
    // Coupon 0 becomes an empty cell, which AtualizarBotoes reads as no winning coupon.
    const QString celulas[ccColunas] = {
        QString::number(pQry.FieldByName(QStringLiteral("sor_codigo")).AsInteger()),
        pQry.FieldByName(QStringLiteral("sor_data")).AsDateTime().toString(QStringLiteral("dd/MM/yy")),
        TSorteio::TextoTipo(pQry.FieldByName(QStringLiteral("sor_tipo")).AsInteger()),
        pQry.FieldByName(QStringLiteral("sor_automatico")).AsInteger() == 1 ? QStringLiteral("SIM")
                                                                            : QStringLiteral("NÃO"),
        TSorteio::TextoStatus(statusLinha),
        ganhador,
        cupom ? QString::number(cupom) : QString(),
        pQry.FieldByName(QStringLiteral("sor_pretirado")).AsInteger() == 1 ? kRetirado : QString(),
    };
    for (int c = 0; c < ccColunas; ++c)
        ui->Grid->setItem(pLinha, c, new QTableWidgetItem(celulas[c]));
}

QString TFListaSorteio::Celula(int pColuna) const {
    const QTableWidgetItem* item = ui->Grid->item(ui->Grid->currentRow(), pColuna);
    return item ? item->text() : QString();
}

// A draw can still be changed, deleted or run while it waits to be run and has no winner;
// its prize can be handed over once it has a winning coupon.
void TFListaSorteio::AtualizarBotoes() {
    const bool codigo = !Celula(ccCodigo).isEmpty();
    // Compared with the text TextoStatus gives, the same function that fills the cell in
    // PreencherLinha.
    const bool aRealizar = Celula(ccStatus) == TSorteio::TextoStatus(TSorteio::stARealizar);
    const bool cupom = !Celula(ccCupom).isEmpty();
    const bool retirado = Celula(ccPremio) == kRetirado;
    ui->btnIncluir->setEnabled(true);
    ui->btnVisualizar->setEnabled(codigo);
    for (QPushButton* botao : {ui->btnEditar, ui->btnExcluir, ui->btnRealizar})
        botao->setEnabled(codigo && aRealizar && !cupom);
    // A waiting draw can be cancelled even when it already has a coupon, unlike edit, delete and
    // run.
    ui->btnCancelar->setEnabled(codigo && aRealizar);
    ui->btnPremioRetirado->setEnabled(codigo && cupom && !retirado);
}

int TFListaSorteio::CodigoAtual() const {
    const QString texto = Celula(ccCodigo);
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    // The empty row of an empty list ends here; Executar catches the exception and shows its
    // message.
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return codigo;
}

void TFListaSorteio::Incluir() { TFCadSorteio::Abrir(); }

// The draw is read in a transaction of its own: deleting it commits that one only, and
// changing it happens in the command's, so nothing else pending is ended here. The read
// ends before the dialog waits for the desk (an open transaction stops the server's garbage
// collection for as long as the dialog stays up); a delete starts it again when confirmed.
void TFListaSorteio::AbrirCadastro(int pFuncao) {
    const int codigo = CodigoAtual();
    TTransacaoPropria trans(Dm().GetTransaction());
    TQueryEmprestada qry(Dm().GetQuery(trans.get()));
    TSorteio sorteio(qry.get());
    sorteio.SetCodigo(codigo);
    sorteio.Carregar();
    if (trans->InTransaction())
        trans->Rollback();
    TFCadSorteio::Abrir(sorteio, pFuncao);
    // Ends a transaction the dialog left open, before trans goes out of scope.
    if (trans->InTransaction())
        trans->Rollback();
}

// A run draw is shown as its record says it ran; a draw that has none (not run, or run
// before records were kept) in the edit dialog.
void TFListaSorteio::Visualizar() {
    // When TFAtaSorteio::Abrir returns false the draw opens in the edit dialog for viewing
    // instead.
    if (Celula(ccStatus) == TSorteio::TextoStatus(TSorteio::stRealizado) && TFAtaSorteio::Abrir(CodigoAtual()))
        return;
    AbrirCadastro(TFCadSorteio::fcVisualizar);
}

void TFListaSorteio::Realizar() { TCmdSorteio().RealizarSorteio(CodigoAtual(), TOperadorSorteio::Texto()); }

void TFListaSorteio::Cancelar() { TCmdSorteio().CancelarSorteio(CodigoAtual()); }

void TFListaSorteio::RetirarPremio() {
    // An empty winner cell (draw not run, or the coupon holder's name blank) skips the command
    // without a message.
    if (!Celula(ccGanhador).isEmpty())
        TCmdSorteio().RetirarPremio(CodigoAtual());
}

// F3 goes on to the next match of the last search; the search box opens when there is
// none, or nothing more is found.
void TFListaSorteio::Pesquisar() {
    if (!pesquisa.trimmed().isEmpty() && TFuncaoUtil::LocalizarProximo(ui->Grid))
        return;
    pesquisa = TFBuscar::Abrir(ui->Grid);
    ui->Grid->setFocus();
}

void TFListaSorteio::Selecao() {
    TFSelecaoSorteio selecao;
    // The dialog starts from the current filter; only the dates of the period are passed.
    selecao.Preparar(dataInicio.date(), dataFim.date(), tipo, status);
    if (!selecao.Abrir())
        return;
    // Widened to whole days; a cancelled dialog leaves the filter and the list as they were.
    dataInicio = InicioDoDia(selecao.GetDataInicio());
    dataFim = FimDoDia(selecao.GetDataFim());
    tipo = selecao.GetTipo();
    status = selecao.GetStatus();
    Carregar();
}

void TFListaSorteio::Executar(const std::function<void()>& pComando, bool pRecarregar) {
    try {
        // A failed command is shown to the user and the list is still read again, so the grid
        // shows the data as they now stand.
        pComando();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
    if (!pRecarregar)
        return;
    // Protected on its own, so a failed reload shows its message apart from the command's.
    try {
        Carregar();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
    // Reached only after a reload; Pesquisar sets the focus itself.
    ui->Grid->setFocus();
}
