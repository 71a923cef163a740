/*
 * Checks TFMenu, a dialog whose AbrirMenu and AbrirMenuAcesso build one button per caption and
 * return the pressed button's index, or -1 on Esc or close. Most tests give DirigirModal the
 * actions to take in the open menu and reach its buttons through Botoes. The last test calls
 * Montar on a menu that is never opened, to read the access codes stored on its actions.
 */
#include "../output/DirigirModal.h"

#include "forms/TFMenu.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each caption has its own accelerator: 'S&ete' because '&Seis' already takes S.
const QStringList kOito = {"&Um", "&Dois", "&Tres", "&Quatro", "&Cinco", "&Seis", "S&ete", "&Oito"};

QList<QPushButton*> Botoes(QWidget* pModal) {
    auto* menu = qobject_cast<TFMenu*>(pModal);
    // Returns an empty list when the modal is not a TFMenu, so the size check fails instead of
    // crashing.
    return menu ? menu->Botoes() : QList<QPushButton*>{};
}

struct CasoEscolha {
    const char* nome;
    int opcoes;
    int pressionado; // -1: Esc
    int esperado;
};

void PrintTo(const CasoEscolha& c, std::ostream* os) { *os << c.nome; }

class Escolha : public ::testing::TestWithParam<CasoEscolha> {};

TEST_P(Escolha, ReturnsTheIndexOfThePressedButton) {
    const CasoEscolha& c = GetParam();
    DirigirModal usuario([&](QWidget* modal) {
        const auto botoes = Botoes(modal);
        // At least two buttons are expected; every case here has two or more options, so the count
        // equals c.opcoes.
        ASSERT_EQ(botoes.size(), qMax(2, c.opcoes));
        if (c.pressionado < 0)
            Tecla(modal->focusWidget(), Qt::Key_Escape);
        else
            botoes.at(c.pressionado)->click();
    });
    // Takes the first c.opcoes captions, with width 139 and the focus on option 0.
    EXPECT_EQ(TFMenu::AbrirMenu("Menu", kOito.mid(0, c.opcoes), 139, 0), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(TFMenu, Escolha,
                         ::testing::Values(CasoEscolha{"Primeiro", 2, 0, 0},
                                           CasoEscolha{"Segundo", 2, 1, 1},
                                           CasoEscolha{"TerceiroAdicionado", 3, 2, 2},
                                           CasoEscolha{"QuintoDeSeis", 6, 4, 4},
                                           CasoEscolha{"OitavoDeOito", 8, 7, 7},
                                           CasoEscolha{"EscComDuas", 2, -1, -1},
                                           CasoEscolha{"EscComOito", 8, -1, -1}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TFMenu, CloseBoxGivesMinusOne) {
    DirigirModal usuario([](QWidget* modal) { modal->close(); });
    // Closing the window counts as choosing nothing.
    EXPECT_EQ(TFMenu::AbrirMenu("Cadastro", {"&Sorteios", "&Prêmios"}, 139, 0), -1);
}

// At width 200, the menu is 200 wide and the buttons 170. Each button sits one button height plus
// 10 below the last, and the height is eight steps plus 40. For example, 30-pixel buttons give a
// step of 40 and a height of 360.
TEST(TFMenu, CaptionsAndButtonsStepDownOneUnderTheOther) {
    DirigirModal usuario([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Cadastro"));
        const auto botoes = Botoes(modal);
        ASSERT_EQ(botoes.size(), 8);
        EXPECT_EQ(modal->width(), 200);
        const int passo = botoes[0]->height() + 10;
        EXPECT_EQ(modal->height(), 8 * passo + 40);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(botoes[i]->text(), kOito[i]);
            EXPECT_EQ(botoes[i]->x(), botoes[0]->x());
            EXPECT_EQ(botoes[i]->y(), botoes[0]->y() + i * passo);
            EXPECT_EQ(botoes[i]->size(), botoes[0]->size());
            EXPECT_TRUE(botoes[i]->isVisible());
            EXPECT_TRUE(botoes[i]->isEnabled());
        }
        EXPECT_EQ(botoes[0]->width(), 200 - 30) << "the buttons follow the menu's width";
        modal->close();
    });
    TFMenu::AbrirMenu("Cadastro", kOito, 200, 0);
}

// The last argument picks the focused option; Return on it returns its index.
TEST(TFMenu, FocusOnTheChosenOptionAndEnterPressesIt) {
    DirigirModal usuario([](QWidget* modal) {
        const auto botoes = Botoes(modal);
        ASSERT_EQ(botoes.size(), 2);
        ASSERT_EQ(modal->focusWidget(), botoes[1]);
        Tecla(botoes[1], Qt::Key_Return);
    });
    EXPECT_EQ(TFMenu::AbrirMenu("Cadastro", {"&Sorteios", "&Prêmios"}, 139, 1), 1);
}

TEST(TFMenu, FocusZeroStaysOnTheDefaultTopButton) {
    DirigirModal usuario([](QWidget* modal) {
        const auto botoes = Botoes(modal);
        ASSERT_FALSE(botoes.isEmpty());
        EXPECT_EQ(modal->focusWidget(), botoes[0]);
        EXPECT_TRUE(botoes[0]->isDefault());
        Tecla(botoes[0], Qt::Key_Return);
    });
    EXPECT_EQ(TFMenu::AbrirMenu("Cadastro", {"&Sorteios", "&Prêmios"}, 139, 0), 0);
}

// The fourth list enables options by position, and the options beyond its end stay enabled. A
// click on the disabled first button leaves the menu open, and the third button returns 2.
TEST(TFMenu, DisabledOptionCannotBeChosen) {
    DirigirModal usuario([](QWidget* modal) {
        const auto botoes = Botoes(modal);
        ASSERT_EQ(botoes.size(), 3);
        EXPECT_FALSE(botoes[0]->isEnabled());
        EXPECT_TRUE(botoes[1]->isEnabled());
        EXPECT_TRUE(botoes[2]->isEnabled()) << "the flags reach the first two options only";
        botoes[0]->click();
        EXPECT_TRUE(modal->isVisible());
        botoes[2]->click();
    });
    EXPECT_EQ(TFMenu::AbrirMenuAcesso("Menu", {"A", "B", "C"}, {}, {false, true}, 139, 0), 2);
}

// Each button's access code is found on the action with the same text, which gives 11, 22, 33 in
// button order.
TEST(TFMenu, AccessCodesAreKeptOnTheOptionsActions) {
    TFMenu menu;
    menu.Montar("Menu", {"A", "B", "C"}, {11, 22, 33}, {}, 139, 0);
    QList<int> codigos;
    for (QPushButton* botao : menu.Botoes()) {
        for (QAction* acao : menu.actions())
            if (acao->text() == botao->text())
                codigos << acao->data().toInt();
    }
    EXPECT_EQ(codigos, (QList<int>{11, 22, 33}));
}

} // namespace
