/*
 * Gives the program's data grids a shared look, a way to open the current row, and a text search
 * over the cells. The search text and its start-only flag are stored as dynamic properties on the
 * grid itself, so each grid keeps its own search and LocalizarProximo continues the one Localizar
 * last set. ProcurarDesde reads those properties and scans row by row from a given cell.
 * PadronizarGrid sets style sheet, palette and no-wrap, then widens columns through
 * AjustarColunas, which can run again after each filling.
 */
#include "forms/TFuncaoUtil.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// Property names under which a grid keeps its last search; they travel with the grid object, not
// with this helper.
const char* const kTextoBusca = "kvexTextoBusca";
const char* const kInicioBusca = "kvexInicioBusca";

// The look lives in one style sheet so that it survives whatever style the desktop uses
// and is applied again, unchanged, after every filling.
const QString kEstilo = QStringLiteral(
    "QTableView {"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #D6D6D6);"
    " selection-background-color: #004080; selection-color: #FFFFFF; }"
    "QHeaderView::section {"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #C0C0C0);"
    " color: #808080; padding: 2px; border: none;"
    " border-right: 1px solid #808080; border-bottom: 1px solid #808080; }"
    "QTableCornerButton::section { background: #C0C0C0; border: 1px solid #808080; }");

// A cell with no item counts as no match, not as empty text.
bool Confere(const QTableWidget* pGrid, int pLinha, int pColuna, const QString& pTexto, bool pInicio) {
    const QTableWidgetItem* item = pGrid->item(pLinha, pColuna);
    if (!item)
        return false;
    const QString celula = item->text();
    return pInicio ? celula.startsWith(pTexto, Qt::CaseInsensitive)
                   : celula.contains(pTexto, Qt::CaseInsensitive);
}

// Searches from the cell (pLinha, pColuna) on, that cell included.
bool ProcurarDesde(QTableWidget* pGrid, int pLinha, int pColuna) {
    const QString texto = pGrid->property(kTextoBusca).toString();
    const bool inicio = pGrid->property(kInicioBusca).toBool();
    // An empty text would match every cell through contains or startsWith, so it is refused before
    // any scan.
    if (texto.isEmpty())
        return false;
    for (int linha = pLinha; linha < pGrid->rowCount(); ++linha) {
        // Only the first row starts at pColuna; later rows start at column 0. Example: from (2, 3)
        // in a 5-column grid, row 2 checks columns 3 and 4, then row 3 checks 0 to 4.
        for (int coluna = linha == pLinha ? pColuna : 0; coluna < pGrid->columnCount(); ++coluna) {
            if (Confere(pGrid, linha, coluna, texto, inicio)) {
                pGrid->setCurrentCell(linha, coluna);
                pGrid->scrollToItem(pGrid->item(linha, coluna));
                return true;
            }
        }
    }
    return false;
}

// Enter on a row of the grid opens it, as a double click does.
class TEnterAbreLinha : public QObject {
public:
    // The filter is a child of the grid, so it is destroyed with it; each call of AoAbrirLinha
    // installs one more.
    TEnterAbreLinha(QTableWidget* pGrid, std::function<void()> pAbrir) : QObject(pGrid), fAbrir(std::move(pAbrir)) {
        pGrid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pObjeto, QEvent* pEvento) override {
        if (pEvento->type() != QEvent::KeyPress)
            return QObject::eventFilter(pObjeto, pEvento);
        const auto* tecla = static_cast<QKeyEvent*>(pEvento);
        // Only Enter with no modifier, or with the keypad one alone, is handled; Shift or Ctrl
        // with Enter returns false and reaches the grid as usual.
        if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) ||
            tecla->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (static_cast<QTableWidget*>(parent())->currentRow() >= 0)
            fAbrir();
        // Enter is consumed even when no row is current, so the grid never receives it.
        return true;
    }

private:
    std::function<void()> fAbrir;
};

} // namespace

void TFuncaoUtil::AoAbrirLinha(QTableWidget* pGrid, const std::function<void()>& pAbrir) {
    new TEnterAbreLinha(pGrid, pAbrir);
    // pAbrir is copied into the lambda, and the grid is the connection's context, so the
    // connection ends with the grid.
    QObject::connect(pGrid, &QTableWidget::cellDoubleClicked, pGrid, [pAbrir](int pLinha) {
        if (pLinha >= 0)
            pAbrir();
    });
}

void TFuncaoUtil::PadronizarGrid(QTableWidget* pGrid) {
    pGrid->verticalHeader()->hide();
    pGrid->setStyleSheet(kEstilo);
    // Also in the palette, for code that paints cells itself.
    QPalette paleta = pGrid->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(grupo, QPalette::Highlight, QColor(0x00, 0x40, 0x80));
        paleta.setColor(grupo, QPalette::HighlightedText, Qt::white);
    }
    pGrid->setPalette(paleta);
    // A cell that does not fit is not wrapped onto a second line: the rows keep one height.
    pGrid->setWordWrap(false);
    AjustarColunas(pGrid);
}

void TFuncaoUtil::AjustarColunas(QTableWidget* pGrid) {
    QHeaderView* cabecalho = pGrid->horizontalHeader();
    const QAbstractItemView* vista = pGrid;
    for (int coluna = 0; coluna < pGrid->columnCount(); ++coluna) {
        // Hidden and stretched columns are skipped: a stretched column's width follows the
        // header's free space.
        if (pGrid->isColumnHidden(coluna) || cabecalho->sectionResizeMode(coluna) == QHeaderView::Stretch)
            continue;
        const int necessaria = qMax(cabecalho->sectionSizeHint(coluna), vista->sizeHintForColumn(coluna));
        // Columns only grow; a width already wider than needed is kept.
        if (necessaria > pGrid->columnWidth(coluna))
            pGrid->setColumnWidth(coluna, necessaria);
    }
}

bool TFuncaoUtil::Localizar(QTableWidget* pGrid, const QString& pTexto, bool pInicio) {
    pGrid->setProperty(kTextoBusca, pTexto);
    pGrid->setProperty(kInicioBusca, pInicio);
    return ProcurarDesde(pGrid, 0, 0);
}

bool TFuncaoUtil::LocalizarProximo(QTableWidget* pGrid) {
    const int linha = pGrid->currentRow();
    if (linha < 0)
        return ProcurarDesde(pGrid, 0, 0);
    // Starts one cell past the current one. Example: current (5, 3) in a 4-column grid gives
    // column 4, which the inner loop skips, so the scan resumes at row 6, column 0.
    return ProcurarDesde(pGrid, linha, pGrid->currentColumn() + 1);
}
