/*
 * Tests for the search dialog that TFBuscar::Abrir opens over a caller's QTableWidget, driven
 * through DirigirModal, which runs each test's steps on the modal once it shows. The fixture fills
 * a four-row grid and parks the current cell at its top left, so each search starts from a known
 * place. Each test types into the dialog's field and then reads where the caller's current cell
 * went. A test ends by pressing Ok or Enter, which return the field's text, or Cancel or Esc,
 * which return an empty string and still leave the grid on the row found.
 */
#include "../output/DirigirModal.h"

#include "forms/TFBuscar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The caller's list: a grid of draws as the draw list shows them.
class Busca : public ::testing::Test {
protected:
    void SetUp() override {
        const QStringList linhas[] = {
            {"1", "Diário", "MARIA DA SILVA"},
            {"2", "Mensal", "JOÃO BATISTA"},
            {"3", "Diário", "ANA SILVEIRA"},
            {"4", "Anual", "SILAS PEREIRA"},
        };
        grid.setRowCount(4);
        grid.setColumnCount(3);
        for (int l = 0; l < 4; ++l)
            for (int c = 0; c < 3; ++c)
                grid.setItem(l, c, new QTableWidgetItem(linhas[l].at(c)));
        // Searches start from here, so the first match below row 0 is the one expected.
        grid.setCurrentCell(0, 0);
    }

    static QLineEdit* Campo(QWidget* pModal) { return pModal->findChild<QLineEdit*>("edtBuscar"); }
    static QCheckBox* Ordem(QWidget* pModal) { return pModal->findChild<QCheckBox*>("chkOrdem"); }
    static QPushButton* Botao(QWidget* pModal, const char* pNome) {
        return pModal->findChild<QPushButton*>(pNome);
    }
    // The point holds the column as x and the row as y, so QPoint(2, 1) means the name column of
    // the second row.
    QPoint Atual() const { return {grid.currentColumn(), grid.currentRow()}; }

    QTableWidget grid;
};

TEST_F(Busca, TypingTurnsCapitalMovesTheCallersGridAndOkReturnsTheText) {
    DirigirModal usuario([&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Buscar"));
        QLineEdit* campo = Campo(modal);
        ASSERT_TRUE(campo);
        Digitar(campo, QStringLiteral("joão"));
        EXPECT_EQ(campo->text(), QStringLiteral("JOÃO"));
        // "JOÃO" is the name in row 1, column 2.
        EXPECT_EQ(Atual(), QPoint(2, 1));
        Botao(modal, "btnOk")->click();
    });
    EXPECT_EQ(TFBuscar::Abrir(&grid), QStringLiteral("JOÃO"));
}

TEST_F(Busca, CancelReturnsNothingButTheGridKeepsTheFoundRow) {
    DirigirModal usuario([&](QWidget* modal) {
        Digitar(Campo(modal), QStringLiteral("anual"));
        // The match is in the type column, so the search looks at every column and not only the
        // names.
        EXPECT_EQ(Atual(), QPoint(1, 3));
        Botao(modal, "btnCancelar")->click();
    });
    EXPECT_EQ(TFBuscar::Abrir(&grid), QString());
    EXPECT_EQ(Atual(), QPoint(1, 3));
}

TEST_F(Busca, EscReturnsNothing) {
    DirigirModal usuario([&](QWidget* modal) {
        Digitar(Campo(modal), QStringLiteral("ana"));
        Tecla(Campo(modal), Qt::Key_Escape);
    });
    EXPECT_EQ(TFBuscar::Abrir(&grid), QString());
    EXPECT_EQ(Atual(), QPoint(2, 2));
}

TEST_F(Busca, EnterInTheFieldPressesOk) {
    DirigirModal usuario([&](QWidget* modal) {
        Digitar(Campo(modal), QStringLiteral("silas"));
        Tecla(Campo(modal), Qt::Key_Return);
    });
    EXPECT_EQ(TFBuscar::Abrir(&grid), QStringLiteral("SILAS"));
    EXPECT_EQ(Atual(), QPoint(2, 3));
}

TEST_F(Busca, AlphabeticalOrderSearchesFromTheStartAndGivesTheFocusBack) {
    DirigirModal usuario([&](QWidget* modal) {
        QLineEdit* campo = Campo(modal);
        Digitar(campo, QStringLiteral("sil"));
        // Untick mode matches "SIL" anywhere, so MARIA DA SILVA in row 0 comes first even though
        // ANA SILVEIRA also holds it.
        EXPECT_EQ(Atual(), QPoint(2, 0)) << "anywhere: MARIA DA SILVA";
        Ordem(modal)->setFocus();
        Ordem(modal)->click();
        EXPECT_EQ(modal->focusWidget(), campo);
        EXPECT_EQ(Atual(), QPoint(2, 3)) << "from the start: SILAS PEREIRA";
        // The field then reads "SILV", which is why Ok returns that text.
        Digitar(campo, QStringLiteral("v"));
        EXPECT_EQ(Atual(), QPoint(2, 3)) << "no name starts with SILV: the grid stays";
        Ordem(modal)->click();
        // With "SILV" matched anywhere again, row 0 is the first hit, ahead of ANA SILVEIRA in row
        // 2.
        EXPECT_EQ(Atual(), QPoint(2, 0)) << "unticked, the search runs again";
        Botao(modal, "btnOk")->click();
    });
    EXPECT_EQ(TFBuscar::Abrir(&grid), QStringLiteral("SILV"));
}

TEST_F(Busca, F3FindsTheNextMatch) {
    DirigirModal usuario([&](QWidget* modal) {
        QApplication::setActiveWindow(modal); // shortcuts work in the active window only
        Digitar(Campo(modal), QStringLiteral("sil"));
        EXPECT_EQ(Atual(), QPoint(2, 0));
        // Each F3 moves on from the current row: row 0, then ANA SILVEIRA in row 2, then SILAS
        // PEREIRA in row 3.
        Tecla(Campo(modal), Qt::Key_F3);
        EXPECT_EQ(Atual(), QPoint(2, 2));
        Tecla(Campo(modal), Qt::Key_F3);
        EXPECT_EQ(Atual(), QPoint(2, 3));
        Botao(modal, "btnOk")->click();
    });
    EXPECT_EQ(TFBuscar::Abrir(&grid), QStringLiteral("SIL"));
}

} // namespace
