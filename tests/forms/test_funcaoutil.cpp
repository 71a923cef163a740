/*
 * Tests the TFuncaoUtil grid helpers on a four-row grid of codes, names and towns. A parameterized
 * suite runs Localizar from the bottom-right cell and checks substring against prefix matching,
 * case and accents, and where the current cell ends up. Other tests check that LocalizarProximo
 * continues the last search, in its mode, from whatever cell is current. The Aparencia fixture
 * applies PadronizarGrid, shows the grid and grabs it as an image, so colour checks read pixels at
 * points mapped from cells and headers.
 */
#include "forms/TFuncaoUtil.h"

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A grid as the lists fill it: codes, names and towns, whole rows selected.
std::unique_ptr<QTableWidget> GridNomes() {
    const QStringList linhas[] = {
        {"1", "Maria da Silva", "Curitiba"},
        {"2", "João Silveira", "Londrina"},
        {"3", "Ana Paula Souza", "Maringá"},
        {"4", "Silvio Santos", "Cascavel"},
    };
    auto grid = std::make_unique<QTableWidget>(4, 3);
    // Whole-row selection makes the current cell select its row, which the colour tests rely on.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int l = 0; l < 4; ++l)
        for (int c = 0; c < 3; ++c)
            grid->setItem(l, c, new QTableWidgetItem(linhas[l].at(c)));
    return grid;
}

// Column first, then row, to match CasoBusca::celula and kSemMudar.
QPoint Atual(const QTableWidget& pGrid) { return {pGrid.currentColumn(), pGrid.currentRow()}; }

struct CasoBusca {
    const char* nome;
    QString texto;
    bool inicio;
    bool achou;
    QPoint celula; // column, row; where the search leaves the current cell
};

// Makes gtest name a failing case by its nome instead of dumping the struct's bytes.
void PrintTo(const CasoBusca& c, std::ostream* os) { *os << c.nome; }

class Busca : public ::testing::TestWithParam<CasoBusca> {};

TEST_P(Busca, FirstMatchRowByRowBecomesCurrent) {
    const CasoBusca& c = GetParam();
    auto grid = GridNomes();
    // Starts at row 3, column 2, which kSemMudar writes as (2, 3). Every failed search must leave
    // the current cell here.
    grid->setCurrentCell(3, 2);
    EXPECT_EQ(TFuncaoUtil::Localizar(grid.get(), c.texto, c.inicio), c.achou);
    EXPECT_EQ(Atual(*grid), c.celula);
}

const QPoint kSemMudar(2, 3);

// The search scans from the top, row by row and column by column within a row, whatever the
// current cell. "silv" contained is first found at row 0, column 1. In prefix mode only row 3's
// name starts with it. The codes column is searched too, so "3" lands on column 0 of row 2.
INSTANTIATE_TEST_SUITE_P(
    TFuncaoUtil, Busca,
    ::testing::Values(
        CasoBusca{"ContidoEmQualquerParte", "silv", false, true, {1, 0}},
        CasoBusca{"InicioIgnoraOMeioDoTexto", "silv", true, true, {1, 3}},
        CasoBusca{"InicioNaoAchaSoNoMeio", "paula", true, false, kSemMudar},
        CasoBusca{"ContidoAchaNoMeio", "paula", false, true, {1, 2}},
        CasoBusca{"MaiusculasComAcento", "JOÃO", true, true, {1, 1}},
        CasoBusca{"MinusculasComAcento", "maringá", false, true, {2, 2}},
        CasoBusca{"CodigoNaPrimeiraColuna", "3", true, true, {0, 2}},
        CasoBusca{"Ausente", "Foz", false, false, kSemMudar},
        CasoBusca{"TextoVazioNaoMove", "", false, false, kSemMudar}),
    [](const auto& info) { return std::string(info.param.nome); });

// "Silv" is contained in the names of rows 0, 1 and 3. After row 3 nothing is left, and the search
// does not go back to row 0.
TEST(TFuncaoUtil, NextMatchGoesOnFromTheCurrentCellAndDoesNotWrap) {
    auto grid = GridNomes();
    ASSERT_TRUE(TFuncaoUtil::Localizar(grid.get(), "Silv", false));
    EXPECT_EQ(Atual(*grid), QPoint(1, 0));
    ASSERT_TRUE(TFuncaoUtil::LocalizarProximo(grid.get()));
    EXPECT_EQ(Atual(*grid), QPoint(1, 1));
    ASSERT_TRUE(TFuncaoUtil::LocalizarProximo(grid.get()));
    EXPECT_EQ(Atual(*grid), QPoint(1, 3));
    EXPECT_FALSE(TFuncaoUtil::LocalizarProximo(grid.get()));
    EXPECT_EQ(Atual(*grid), QPoint(1, 3)) << "nothing more found leaves the last match current";
}

TEST(TFuncaoUtil, NextMatchStartsFromWhereTheUserMoved) {
    auto grid = GridNomes();
    ASSERT_TRUE(TFuncaoUtil::Localizar(grid.get(), "a", true)); // "Ana Paula Souza"
    EXPECT_EQ(Atual(*grid), QPoint(1, 2));
    // From cell (0, 0), contains mode would stop at row 0's name, since it holds an "a". Reaching
    // row 2 again shows the prefix mode was kept.
    grid->setCurrentCell(0, 0);
    ASSERT_TRUE(TFuncaoUtil::LocalizarProximo(grid.get()));
    EXPECT_EQ(Atual(*grid), QPoint(1, 2)) << "the search kept its 'starts with' mode";
}

TEST(TFuncaoUtil, NextMatchWithoutAnEarlierSearchFindsNothing) {
    auto grid = GridNomes();
    grid->setCurrentCell(1, 1);
    // With no earlier search there is nothing to continue, and the current cell stays put.
    EXPECT_FALSE(TFuncaoUtil::LocalizarProximo(grid.get()));
    EXPECT_EQ(Atual(*grid), QPoint(1, 1));
}

TEST(TFuncaoUtil, EmptyCellsAreSkipped) {
    // Only cell (2, 1) has an item. The search must step over cells without one.
    QTableWidget grid(3, 2); // the lists keep one empty row when there is no data
    grid.setItem(2, 1, new QTableWidgetItem("Fim"));
    EXPECT_TRUE(TFuncaoUtil::Localizar(&grid, "fim", true));
    EXPECT_EQ(Atual(grid), QPoint(1, 2));
}

// Colours are read from the painted grid, as the user sees it.
class Aparencia : public ::testing::Test {
protected:
    void SetUp() override {
        grid = GridNomes();
        // Empty items at rows 1 and 2, column 0, make the centre pixel of those cells plain
        // background rather than text.
        grid->setItem(1, 0, new QTableWidgetItem()); // a selected cell with nothing written
        grid->setItem(2, 0, new QTableWidgetItem());
        // A fixed size and fixed column widths keep all three columns inside the grabbed image.
        grid->resize(400, 200);
        for (int c = 0; c < 3; ++c)
            grid->setColumnWidth(c, 120);
        TFuncaoUtil::PadronizarGrid(grid.get());
        grid->show();
        // With whole-row selection this selects row 1, so row 1 is painted as selected and row 2
        // is not.
        grid->setCurrentCell(1, 0);
        imagem = grid->grab().toImage();
    }

    // A point of the grid's own coordinates in the painted image.
    QColor Em(QPoint pPonto) const {
        // On a high-DPI screen the image has more pixels than widget coordinates, so points are
        // scaled by the ratio.
        const qreal escala = imagem.devicePixelRatio();
        return imagem.pixelColor(pPonto * escala);
    }
    QPoint CentroCelula(int pLinha, int pColuna) const {
        const QRect r = grid->visualRect(grid->model()->index(pLinha, pColuna));
        // visualRect is in viewport coordinates, and the image is in the grid's own coordinates,
        // so the point is mapped.
        return grid->viewport()->mapTo(grid.get(), r.center());
    }

    std::unique_ptr<QTableWidget> grid;
    QImage imagem;
};

TEST_F(Aparencia, SelectedRowIsDarkBlueAndTheRestIsLight) {
    EXPECT_EQ(Em(CentroCelula(1, 0)), QColor(0x00, 0x40, 0x80));
    const QColor corpo = Em(CentroCelula(2, 0));
    EXPECT_GT(corpo.lightness(), 200) << corpo.name().toStdString();
    EXPECT_NE(corpo, QColor(0x00, 0x40, 0x80));
}

TEST_F(Aparencia, SelectionTextIsWhite) {
    const QRect r = grid->visualRect(grid->model()->index(1, 1));
    bool branco = false;
    // Scans every pixel of cell (1, 1) and stops at the first one with lightness of at least 0xE0.
    for (int x = r.left(); x <= r.right() && !branco; ++x)
        for (int y = r.top(); y <= r.bottom() && !branco; ++y)
            branco = Em(grid->viewport()->mapTo(grid.get(), QPoint(x, y))).lightness() >= 0xE0;
    // Small text is smoothed at its edges, so its strokes may never reach pure white.
    EXPECT_TRUE(branco) << "no white text in the selected row";
}

TEST_F(Aparencia, HeaderFadesFromWhiteToSilverWithoutRowMarker) {
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    const QHeaderView* cabecalho = grid->horizontalHeader();
    // Six pixels before the end of the column 2 header, past its text. Rows 2 and height minus 3
    // sample the top and the bottom of the gradient.
    const int x = cabecalho->sectionViewportPosition(2) + cabecalho->sectionSize(2) - 6; // past the text
    const QColor topo = Em(cabecalho->mapTo(grid.get(), QPoint(x, 2)));
    const QColor base = Em(cabecalho->mapTo(grid.get(), QPoint(x, cabecalho->height() - 3)));
    EXPECT_GT(topo.lightness(), 235) << topo.name().toStdString();
    EXPECT_LT(base.lightness(), topo.lightness());
    // The bottom's red channel must fall within 24 of 0xC0.
    EXPECT_NEAR(base.red(), 0xC0, 24) << base.name().toStdString();
}

TEST_F(Aparencia, LookSurvivesBeingAppliedAgainAfterARefill) {
    // Emptying and refilling the rows drops the old items. Applying PadronizarGrid again must
    // still paint the selection dark blue.
    grid->setRowCount(0);
    grid->setRowCount(3);
    grid->setItem(0, 0, new QTableWidgetItem());
    TFuncaoUtil::PadronizarGrid(grid.get());
    grid->setCurrentCell(0, 0);
    imagem = grid->grab().toImage();
    EXPECT_EQ(Em(CentroCelula(0, 0)), QColor(0x00, 0x40, 0x80));
}

} // namespace
