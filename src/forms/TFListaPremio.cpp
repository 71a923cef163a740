/*
 * Shows the prize table as a grid with a visible description and a hidden code, and sends each
 * button to a virtual command that a derived list may replace. Every prize command runs through
 * ExecutarComando, which disables the buttons, shows any error, reads the list again and
 * re-enables the buttons from the current row's code cell. The carregando flag is raised while the
 * grid is rebuilt, so the cell changes this causes do not recompute the buttons half way;
 * AtualizarBotoes runs once at the end instead.
 */
#include "forms/TFListaPremio.h"

#include "ui_TFListaPremio.h"

#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "forms/TErroJanela.h"
#include "forms/TFBuscar.h"
#include "forms/TFCadPremio.h"
#include "forms/TFuncaoUtil.h"
#include "records/TPremio.h"

#include <QHeaderView>
#include <QScopedValueRollback>

namespace {
constexpr int kColDescricao = 0;
constexpr int kColCodigo = 1;
} // namespace

TFListaPremio::TFListaPremio(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFListaPremio>()) {
    ui->setupUi(this);
    SetKeyPreview(true);
    connect(ui->btnIncluir, &QPushButton::clicked, this, [this] { acIncluirExecute(); });
    connect(ui->btnEditar, &QPushButton::clicked, this, [this] { acEditarExecute(); });
    connect(ui->btnExcluir, &QPushButton::clicked, this, [this] { acExcluirExecute(); });
    connect(ui->btnVisualizar, &QPushButton::clicked, this, [this] { acVisualizarExecute(); });
    // The button triggers the action, so clicking it and triggering the action take the one path
    // to acPesquisarExecute.
    connect(ui->btnPesquisar, &QPushButton::clicked, ui->acPesquisar, &QAction::trigger);
    // Connected with this window as context, so a derived list can drop it by disconnecting the
    // action's triggered signal from this window, as the coupon list does.
    connect(ui->acPesquisar, &QAction::triggered, this, [this] { acPesquisarExecute(); });
    // While Carregar rebuilds the grid each new cell would fire this; the flag skips those calls.
    connect(ui->Grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!carregando)
            AtualizarBotoes();
    });
    TFuncaoUtil::AoAbrirLinha(ui->Grid, [this] { AbrirLinha(); });
}

// The row opens for editing where the buttons allow it, otherwise for viewing.
void TFListaPremio::AbrirLinha() {
    if (ui->btnEditar->isEnabled() && !ui->btnEditar->isHidden())
        ui->btnEditar->click();
    else if (ui->btnVisualizar->isEnabled())
        ui->btnVisualizar->click();
}

TFListaPremio::~TFListaPremio() = default;

void TFListaPremio::Abrir() {
    TFListaPremio janela;
    // exec runs only when Proteger reports that the first load went through.
    if (TErroJanela::Proteger([&janela] { janela.Carregar(); }))
        janela.exec();
}

QTableWidget* TFListaPremio::Grid() const { return ui->Grid; }
QPushButton* TFListaPremio::btnIncluir() const { return ui->btnIncluir; }
QPushButton* TFListaPremio::btnEditar() const { return ui->btnEditar; }
QPushButton* TFListaPremio::btnExcluir() const { return ui->btnExcluir; }
QPushButton* TFListaPremio::btnPesquisar() const { return ui->btnPesquisar; }
QPushButton* TFListaPremio::btnVisualizar() const { return ui->btnVisualizar; }
QAction* TFListaPremio::acPesquisar() const { return ui->acPesquisar; }

void TFListaPremio::Carregar() {
    // Restored when the scope ends, even if the query throws, so a failed read does not leave row
    // changes ignored.
    QScopedValueRollback<bool> emCarga(carregando, true);
    QTableWidget* grid = ui->Grid;
    // Taken before PrepararGrid resets the grid; -1 when no row is current.
    const int linha = grid->currentRow();
    const int coluna = grid->currentColumn();
    for (QPushButton* botao : {ui->btnEditar, ui->btnExcluir, ui->btnVisualizar})
        botao->setEnabled(false);
    PrepararGrid();
    {
        // Scoped so the query is given back before the grid is standardized and the row restored.
        TQueryEmprestada qry(Dm().GetQuery());
        qry->SQL() = QStringList{QStringLiteral("SELECT pre_codigo"), QStringLiteral("     , pre_descricao"),
                                 QStringLiteral("     , pre_usuarg"), QStringLiteral("  FROM premio"),
                                 QStringLiteral(" ORDER BY pre_descricao")};
        qry->Open();
        for (int l = 0; !qry->Eof(); qry->Next(), ++l) {
            // PrepararGrid leaves one row, which the first record fills; each later record gets a
            // row inserted at its index. An empty table keeps that empty row, whose blank code
            // disables the row buttons.
            if (l > 0)
                grid->insertRow(l);
            grid->setItem(l, kColDescricao,
                          new QTableWidgetItem(qry->FieldByName(QStringLiteral("pre_descricao")).AsString()));
            grid->setItem(l, kColCodigo, new QTableWidgetItem(QString::number(
                                             qry->FieldByName(QStringLiteral("pre_codigo")).AsInteger())));
        }
    }
    TFuncaoUtil::PadronizarGrid(grid);
    Restaurar(linha, coluna);
    AtualizarBotoes();
}

// Down to the header and one empty row, so that an empty table still shows a list.
void TFListaPremio::PrepararGrid() {
    QTableWidget* grid = ui->Grid;
    grid->clearContents();
    // clearContents keeps the row count; setting it to 1 drops the old rows.
    grid->setRowCount(1);
    grid->setColumnCount(2);
    grid->setHorizontalHeaderItem(kColDescricao, new QTableWidgetItem(QStringLiteral("Descrição")));
    grid->setHorizontalHeaderItem(kColCodigo, new QTableWidgetItem(QStringLiteral("Cód.")));
    grid->horizontalHeader()->setSectionResizeMode(kColDescricao, QHeaderView::Stretch);
    grid->setColumnHidden(kColCodigo, true);
}

// The column is kept with the row: a search that stopped on a cell goes on from that cell.
void TFListaPremio::Restaurar(int pLinha, int pColuna) {
    QTableWidget* grid = ui->Grid;
    if (pLinha < 0)
        grid->setCurrentCell(0, kColDescricao);
    else
        grid->setCurrentCell(qMin(pLinha, grid->rowCount() - 1), qBound(0, pColuna, grid->columnCount() - 1));
}

QString TFListaPremio::CodigoAtual() const {
    const QTableWidgetItem* celula = ui->Grid->item(ui->Grid->currentRow(), kColCodigo);
    // Trimmed, so a code of blanks counts as no record.
    return celula ? celula->text().trimmed() : QString();
}

void TFListaPremio::AtualizarBotoes() {
    const bool temRegistro = !CodigoAtual().isEmpty();
    ui->btnIncluir->setEnabled(true);
    for (QPushButton* botao : {ui->btnEditar, ui->btnExcluir, ui->btnVisualizar})
        botao->setEnabled(temRegistro);
}

void TFListaPremio::ExecutarComando(const std::function<void()>& pComando) {
    for (QPushButton* botao : {ui->btnIncluir, ui->btnEditar, ui->btnExcluir, ui->btnPesquisar, ui->btnVisualizar})
        botao->setEnabled(false);
    TErroJanela::Proteger(pComando);
    // Protected apart from the command, so the list is read again even when the command failed.
    TErroJanela::Proteger([this] { Carregar(); });
    AtualizarBotoes();
    // AtualizarBotoes leaves the search button alone, so it is enabled here after being disabled
    // above.
    ui->btnPesquisar->setEnabled(true);
    ui->Grid->setFocus();
}

void TFListaPremio::acIncluirExecute() {
    ExecutarComando([] { TFCadPremio::Abrir(); });
}

void TFListaPremio::acEditarExecute() { AbrirPremio(TFCadPremio::Editar); }
void TFListaPremio::acExcluirExecute() { AbrirPremio(TFCadPremio::Excluir); }
void TFListaPremio::acVisualizarExecute() { AbrirPremio(TFCadPremio::Visualizar); }

void TFListaPremio::AbrirPremio(int pFuncao) {
    // Read before ExecutarComando disables the buttons and reloads; an empty code cell gives 0.
    const int codigo = CodigoAtual().toInt();
    ExecutarComando([codigo, pFuncao] {
        TQueryEmprestada qry(Dm().GetQuery());
        TPremio premio(qry.get());
        premio.SetCodigo(codigo);
        premio.Carregar();
        TFCadPremio::Abrir(premio, pFuncao);
    });
}

// With a search under way F3 goes on to the next match; with none, or at its end, the
// search box opens over the list.
void TFListaPremio::acPesquisarExecute() {
    // Run as a command, so the list is read again after each search; Restaurar then keeps the row
    // and column of the match.
    ExecutarComando([this] {
        if (!pesquisa.trimmed().isEmpty() && TFuncaoUtil::LocalizarProximo(ui->Grid))
            return;
        pesquisa = TFBuscar::Abrir(ui->Grid);
    });
}
