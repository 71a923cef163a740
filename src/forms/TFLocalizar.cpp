/*
 * Shows what a configured SQL script returns in a grid and gives back the code of the row the user
 * confirms. Configurar stores the script, column widths and stretch column and marks the columns
 * to be rebuilt; Abrir then fills the grid through Preencher and runs the window modally, after
 * which GetCodigoSelecionado reads the chosen row. Headers and widths are set only on the first
 * fill after Configurar, and later refills (after Cadastrar) reuse them. Typing in the search
 * field searches the grid, the arrows there walk the rows, and Enter or a double click confirms.
 */
#include "forms/TFLocalizar.h"

#include "ui_TFLocalizar.h"

#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "commands/TComando.h"
#include "forms/TFuncaoUtil.h"
#include "util/EConversao.h"

#include <QKeyEvent>

TFLocalizar::TFLocalizar(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFLocalizar>()) {
    ui->setupUi(this);
    // Key preview lets FormKeyPress see Enter before the focused control does.
    SetKeyPreview(true);
    // The filter on the search field is what lets eventFilter turn its arrow keys into row moves.
    ui->EdtPesquisar->installEventFilter(this);
    connect(ui->EdtPesquisar, &QLineEdit::textChanged, this, [this] { Pesquisar(); });
    // Changing the search order repeats the search and gives the focus back to the field.
    connect(ui->chkOrdem, &QCheckBox::toggled, this, [this] {
        ui->EdtPesquisar->setFocus();
        Pesquisar();
    });
    connect(ui->acLocalizarProximo, &QAction::triggered, this,
            [this] { TFuncaoUtil::LocalizarProximo(ui->Grid); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(ui->btnCadastrar, &QPushButton::clicked, this, [this] { Cadastrar(); });
    connect(ui->Grid, &QTableWidget::cellDoubleClicked, this, [this] { Confirmar(); });
}

TFLocalizar::~TFLocalizar() = default;

std::unique_ptr<TFLocalizar> TFLocalizar::Carregar() { return std::make_unique<TFLocalizar>(); }

QTableWidget* TFLocalizar::Grid() const { return ui->Grid; }

void TFLocalizar::Configurar(const QString& pScript, const QList<int>& pTamanhoColuna,
                             int pColIndexStretch) {
    script = pScript;
    tamanhoColuna = pTamanhoColuna;
    colIndexStretch = pColIndexStretch;
    // Makes the next Preencher rebuild headers and widths from the new query.
    primeiroCarregamento = true;
}

bool TFLocalizar::Abrir(TComando* pComando) {
    comando = pComando;
    // Without a command Cadastrar also returns at once, so the button is disabled only to show
    // that.
    ui->btnCadastrar->setEnabled(comando != nullptr);
    Preencher();
    ui->EdtPesquisar->setFocus();
    return exec() == QDialog::Accepted;
}

int TFLocalizar::GetCodigoSelecionado(int pColIndexCodigo) const {
    // With no current row, currentRow is -1, the item is null and the result is 0; the placeholder
    // row that Preencher adds to an empty result also gives 0.
    const QTableWidgetItem* celula = ui->Grid->item(ui->Grid->currentRow(), pColIndexCodigo);
    const QString texto = celula ? celula->text().trimmed() : QString();
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    // The text is trimmed first, so " 12 " gives 12, while "A1" throws.
    const int codigo = texto.toInt(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return codigo;
}

void TFLocalizar::Preencher() {
    QTableWidget* grid = ui->Grid;
    // Only the rows are cleared; the columns stay as PrepararColunas left them.
    grid->setRowCount(0);
    {
        // The braces end the borrowed query's life before the grid is styled.
        TQueryEmprestada qry(Dm().GetQuery());
        qry->SQL() = QStringList{script};
        qry->Open();
        if (primeiroCarregamento)
            PrepararColunas(*qry);
        for (; !qry->Eof(); qry->Next())
            AdicionarLinha(*qry);
    }
    // Always one data row, so that the grid never looks like a window without a list.
    if (grid->rowCount() == 0)
        grid->setRowCount(1);
    TFuncaoUtil::PadronizarGrid(grid);
    // The first cell is made current so that Confirmar has a row to accept even when the search
    // has not moved.
    grid->setCurrentCell(0, 0);
}

void TFLocalizar::PrepararColunas(const TQuery& pQry) {
    QTableWidget* grid = ui->Grid;
    grid->setColumnCount(pQry.FieldCount());
    QHeaderView* cabecalho = grid->horizontalHeader();
    for (int i = 0; i < pQry.FieldCount(); ++i) {
        grid->setHorizontalHeaderItem(i, new QTableWidgetItem(pQry.Fields(i).FieldName()));
        // A caller that lists fewer widths than the query has columns leaves the rest at
        // the grid's default width.
        if (i < tamanhoColuna.size())
            grid->setColumnWidth(i, tamanhoColuna.at(i));
        // A negative colIndexStretch matches no column, so every column stays user-resizable.
        cabecalho->setSectionResizeMode(i, i == colIndexStretch ? QHeaderView::Stretch
                                                                : QHeaderView::Interactive);
    }
    primeiroCarregamento = false;
}

void TFLocalizar::AdicionarLinha(const TQuery& pQry) {
    QTableWidget* grid = ui->Grid;
    const int linha = grid->rowCount();
    grid->insertRow(linha);
    // qMin stops a refill whose query has more fields than the columns built on the first load
    // from writing past them.
    const int colunas = qMin(pQry.FieldCount(), grid->columnCount());
    for (int i = 0; i < colunas; ++i)
        grid->setItem(linha, i, new QTableWidgetItem(pQry.Fields(i).AsString()));
}

void TFLocalizar::Pesquisar() {
    TFuncaoUtil::Localizar(ui->Grid, ui->EdtPesquisar->text(), ui->chkOrdem->isChecked());
}

void TFLocalizar::MoverLinha(int pPasso) {
    QTableWidget* grid = ui->Grid;
    if (grid->rowCount() == 0)
        return;
    // The row is clamped, e.g. with 5 rows a step of +1 from row 4 stays on 4, and from no current
    // row (-1) a step of -1 lands on 0.
    const int linha = qBound(0, grid->currentRow() + pPasso, grid->rowCount() - 1);
    // qMax keeps the column valid when no column is current.
    grid->setCurrentCell(linha, qMax(0, grid->currentColumn()));
}

void TFLocalizar::Confirmar() {
    if (ui->Grid->currentRow() >= 0)
        accept();
}

// The item just registered is the row that was not there before: it becomes current, so
// that confirming picks it.
void TFLocalizar::Cadastrar() {
    if (!comando || !comando->Cadastrar())
        return;
    // Rows are compared by their whole text, so a new row identical to an old one is not found and
    // the current cell stays at the first row.
    const QSet<QString> antes = Linhas();
    Preencher();
    QTableWidget* grid = ui->Grid;
    for (int linha = 0; linha < grid->rowCount(); ++linha) {
        if (!antes.contains(TextoLinha(linha))) {
            grid->setCurrentCell(linha, 0);
            grid->scrollToItem(grid->item(linha, 0));
            return;
        }
    }
}

QString TFLocalizar::TextoLinha(int pLinha) const {
    QStringList celulas;
    for (int coluna = 0; coluna < ui->Grid->columnCount(); ++coluna) {
        const QTableWidgetItem* celula = ui->Grid->item(pLinha, coluna);
        celulas << (celula ? celula->text() : QString());
    }
    // The unit separator keeps cells apart, so "a"+"bc" and "ab"+"c" give different keys.
    return celulas.join(u'\x1f');
}

QSet<QString> TFLocalizar::Linhas() const {
    QSet<QString> linhas;
    for (int linha = 0; linha < ui->Grid->rowCount(); ++linha)
        linhas.insert(TextoLinha(linha));
    return linhas;
}

// Enter confirms the current row wherever the focus is: the list is what the window is for.
bool TFLocalizar::FormKeyPress(QKeyEvent* pEvento) {
    if (pEvento->key() != Qt::Key_Return && pEvento->key() != Qt::Key_Enter)
        return false;
    Confirmar();
    return true;
}

// The arrows walk the list while the user goes on typing in the search field.
bool TFLocalizar::eventFilter(QObject* pObjeto, QEvent* pEvento) {
    if (pObjeto == ui->EdtPesquisar && pEvento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(pEvento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            MoverLinha(tecla == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    // Everything else goes to the base filter, which handles key preview.
    return TFPadrao::eventFilter(pObjeto, pEvento);
}
