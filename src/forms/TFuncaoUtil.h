#pragma once

#include <QString>
#include <functional>

class QTableWidget;

// The one helper behind every data grid of the program: the common look, and the search
// that the lookup window and the search box run over a grid. Class operations only.
class TFuncaoUtil {
public:
    TFuncaoUtil() = delete;

    // Gives the grid the standard look: dark blue selection with white text, no row marker,
    // silver gradient header with grey text and lines, body fading from white to grey.
    // Also grows every column that does not stretch to fit its header and its cells, so
    // that no text is cut where the font is wider than the one the widths were set for.
    static void PadronizarGrid(QTableWidget* pGrid);
    // A double click on a row of the grid, or Enter with the grid focused, runs pAbrir (the
    // window's own command for the current row). Enter is taken by the grid then.
    static void AoAbrirLinha(QTableWidget* pGrid, const std::function<void()>& pAbrir);

    // The growing alone, for a grid filled after it got its look.
    static void AjustarColunas(QTableWidget* pGrid);

    // Makes current the first cell, row by row and left to right, whose text starts with
    // pTexto (pInicio) or holds it anywhere, case ignored. The search is kept on the grid
    // for LocalizarProximo. False, and the current cell unchanged, when nothing matches or
    // the text is empty.
    static bool Localizar(QTableWidget* pGrid, const QString& pTexto, bool pInicio);

    // The next match of the grid's last search after its current cell; it does not wrap
    // round, so that "nothing more" can be told to the user.
    static bool LocalizarProximo(QTableWidget* pGrid);
};
