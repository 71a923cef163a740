// The lists from the keyboard and the mouse: each button its own Alt+letter, and a row
// opened by Enter or a double click as far as the list's buttons allow.
#include "ConduzirJanela.h"
#include "SorteiosTeste.h"

#include "forms/TFCadPremio.h"
#include "forms/TFCadSorteio.h"
#include "forms/TFCupomSorteio.h"
#include "forms/TFListaPremio.h"
#include "forms/TFListaSorteio.h"
#include "forms/TFSelecaoSorteio.h"
#include "output/TMsgs.h"

#include <QDeadlineTimer>
#include <QMouseEvent>

namespace {

// A draw still to be run (2) and one run with a winner (3), in the list's default week.
class Teclado : public SorteiosTeste {
protected:
    Teclado() {
        InserirCupom(100, QStringLiteral("MARIA SILVA"));
        Inserir({.codigo = 2, .data = Dia(14)});
        Inserir({.codigo = 3, .data = Dia(13), .status = TSorteio::stRealizado, .cupom = 100});
    }

    static void Selecionar(QTableWidget* pGrid, const QString& pCodigo) {
        for (int linha = 0; linha < pGrid->rowCount(); ++linha)
            if (pGrid->item(linha, 0) && pGrid->item(linha, 0)->text() == pCodigo)
                return pGrid->setCurrentCell(linha, 0);
        ADD_FAILURE() << "no row " << pCodigo.toStdString();
    }

    // A double click as the mouse makes it: press, release, double click, release.
    static void ClicarDuasVezes(QTableWidget* pGrid) {
        const QPoint ponto = pGrid->visualItemRect(pGrid->currentItem()).center();
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent evento(tipo, ponto, pGrid->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                               tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pGrid->viewport(), &evento);
        }
    }

    // The caption of the draw or prize dialog that pAbrir brings up, closed at once.
    template <typename T> static QString DialogoAberto(const std::function<void()>& pAbrir) {
        QString titulo;
        ConduzirJanela<T> dialogo([&titulo](T& d) {
            titulo = d.windowTitle();
            d.reject();
        });
        pAbrir();
        return titulo;
    }
};

// "&Editar" and "&Seleção" used to share Alt+E: the keyboard then only moved the focus
// between them and the filter could not be opened. Alt+S now opens it.
TEST_F(Teclado, DrawListFilterHasItsOwnAccelerator) {
    bool filtroAberto = false;
    ConduzirJanela<TFListaSorteio> usuario([&](TFListaSorteio& lista) {
        auto* selecao = lista.findChild<QPushButton*>("btnSelecao");
        EXPECT_EQ(selecao->text(), QStringLiteral("&Seleção"));
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* filtro = qobject_cast<TFSelecaoSorteio*>(QApplication::activeModalWidget())) {
                filtroAberto = true;
                filtro->reject();
            }
        });
        vigia.start(5);
        Tecla(lista.Grid(), Qt::Key_S, Qt::AltModifier);
        // The button shows the press for a moment before it acts.
        for (QDeadlineTimer prazo(5000); !filtroAberto && !prazo.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        lista.reject();
    });
    TFListaSorteio::Abrir();
    EXPECT_TRUE(filtroAberto) << "Alt+S opens the filter";
}

// A draw still to be run opens for editing; a run one only for viewing. Enter leaves the
// focus on the list (the draw list moves no focus on Enter).
TEST_F(Teclado, DrawListOpensTheRowOnEnterAndDoubleClick) {
    ConduzirJanela<TFListaSorteio> usuario([&](TFListaSorteio& lista) {
        QTableWidget* grid = lista.Grid();
        grid->setFocus();
        Selecionar(grid, QStringLiteral("2"));
        EXPECT_EQ(DialogoAberto<TFCadSorteio>([&] { Tecla(grid, Qt::Key_Return); }), QStringLiteral("Editar Sorteio"));
        EXPECT_EQ(lista.focusWidget(), grid);
        Selecionar(grid, QStringLiteral("3"));
        EXPECT_EQ(DialogoAberto<TFCadSorteio>([&] { ClicarDuasVezes(grid); }), QStringLiteral("Visualizar Sorteio"));
        EXPECT_EQ(DialogoAberto<TFCadSorteio>([&] { Tecla(grid, Qt::Key_Enter, Qt::KeypadModifier); }),
                  QStringLiteral("Visualizar Sorteio"));
        lista.reject();
    });
    TFListaSorteio::Abrir();
}

// The prize list has key preview on, where Enter moves between fields; in the list itself
// it opens the prize.
TEST_F(Teclado, PrizeListOpensThePrizeOnEnterAndDoubleClick) {
    ConduzirJanela<TFListaPremio> usuario([&](TFListaPremio& lista) {
        QTableWidget* grid = lista.Grid();
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        EXPECT_EQ(DialogoAberto<TFCadPremio>([&] { Tecla(grid, Qt::Key_Return); }), QStringLiteral("Editar Prêmio"));
        EXPECT_EQ(DialogoAberto<TFCadPremio>([&] { ClicarDuasVezes(grid); }), QStringLiteral("Editar Prêmio"));
        lista.reject();
    });
    TFListaPremio::Abrir();
}

// A coupon has nothing to edit or view: its row prints it again, once the desk agrees.
TEST_F(Teclado, CouponListAsksBeforePrintingTheRowAgain) {
    ConduzirJanela<TFCupomSorteio> usuario([&](TFCupomSorteio& lista) {
        lista.Grid()->setFocus();
        lista.Grid()->setCurrentCell(0, 0);
        msgs.Responder(TMsgs::Nao);
        Tecla(lista.Grid(), Qt::Key_Return);
        lista.reject();
    });
    TFCupomSorteio::Abrir();
    ASSERT_EQ(msgs.Pedidos().size(), 1) << "a No prints nothing, so nothing more is said";
    EXPECT_EQ(msgs.Pedidos()[0].Titulo, QStringLiteral("Confirmação!"));
    EXPECT_EQ(msgs.Pedidos()[0].Texto, QStringLiteral("Imprimir novamente o cupom 100?"));
}

} // namespace
