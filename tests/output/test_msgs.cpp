/*
 * Exercises the TMsgs message boxes, the TFPegarValor value prompt, the TRespondedorRoteiro
 * scripted answerer and TProgresso. Tests of real dialogs first create a DirigirModal with a
 * lambda that is handed the modal widget. The lambda inspects the widget and closes it by a click
 * or a key, so the blocking TMsgs call returns and its result can be checked. While a
 * TRespondedorRoteiro is alive it takes the place of the dialogs: it records each request and
 * answers from its script. Progress tests either install a recording IProgresso through
 * SetProgresso or let TProgresso open a real QProgressDialog.
 */
#include "DirigirModal.h"

#include "output/TFPegarValor.h"
#include "output/TMsgs.h"
#include "output/TProgresso.h"
#include "output/TRespondedorRoteiro.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// --- Real message boxes -------------------------------------------------------------

struct CasoCaixa {
    // Used as the instance name suffix and printed by PrintTo.
    const char* nome;
    // The TMsgs function under test: it takes the text and returns the code of the button that
    // closed the box.
    int (*mostrar)(const QString&);
    // Expected window title; Atencao and Stop share a title and differ only in icon.
    QString titulo;
    QMessageBox::Icon icone;
};

// Lets GoogleTest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoCaixa& c, std::ostream* os) { *os << c.nome; }

class CaixaOk : public ::testing::TestWithParam<CasoCaixa> {};

// Each one-button box must show its own title and icon, exactly one Ok button that is also the
// default, and the text unchanged.
TEST_P(CaixaOk, MostraTituloIconeEUmBotaoOkPadrao) {
    const CasoCaixa& caso = GetParam();
    // The markup tags and the ampersand are there on purpose: shown as rich text they would be
    // rendered, so comparing text() and textFormat() proves they are shown literally.
    const QString texto = QStringLiteral("Hóspede <b>José</b> & cia");
    DirigirModal usuario([&](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->windowTitle(), caso.titulo);
        EXPECT_EQ(caixa->icon(), caso.icone);
        EXPECT_EQ(caixa->text(), texto);
        EXPECT_EQ(caixa->textFormat(), Qt::PlainText); // names from data are not markup
        EXPECT_EQ(caixa->buttons().size(), 1);
        ASSERT_NE(caixa->button(QMessageBox::Ok), nullptr);
        EXPECT_EQ(caixa->defaultButton(), caixa->button(QMessageBox::Ok));
        // Closing the box through its Ok button is what lets mostrar return.
        caixa->button(QMessageBox::Ok)->click();
    });
    // The call blocks until the lambda above has checked and closed the box.
    EXPECT_EQ(caso.mostrar(texto), TMsgs::Ok);
}

// The last argument names each instance after nome, so a failing case reads as .../Stop rather
// than .../1.
INSTANTIATE_TEST_SUITE_P(
    TMsgs, CaixaOk,
    ::testing::Values(
        CasoCaixa{"Atencao", &TMsgs::Atencao, QStringLiteral("Atenção!"), QMessageBox::Warning},
        CasoCaixa{"Stop", &TMsgs::Stop, QStringLiteral("Atenção!"), QMessageBox::Critical},
        CasoCaixa{"Info", &TMsgs::Info, QStringLiteral("Informação!"), QMessageBox::Information},
        CasoCaixa{"Erro", &TMsgs::Erro, QStringLiteral("Erro"), QMessageBox::Critical}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoConfirma {
    // Position handed to Confirma; in the cases below 0 and 1 make Yes the default and 2 makes No
    // the default.
    int defButton;
    // The button that must be the box's default for that position.
    QMessageBox::StandardButton padrao;
    // The button the lambda clicks.
    QMessageBox::StandardButton clicado;
    // What Confirma must return.
    bool esperado;
};

// Prints both position and click, since two cases share each position.
void PrintTo(const CasoConfirma& c, std::ostream* os) {
    *os << "botao padrao " << c.defButton << ", clicado " << int(c.clicado);
}

class Confirma : public ::testing::TestWithParam<CasoConfirma> {};

// The default button follows the position argument, while the result depends only on the button
// clicked.
TEST_P(Confirma, BotaoPadraoPelaPosicaoEVerdadeSoComSim) {
    const CasoConfirma& caso = GetParam();
    DirigirModal usuario([&](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Confirmação!"));
        EXPECT_EQ(caixa->icon(), QMessageBox::Question);
        EXPECT_EQ(caixa->buttons().size(), 2);
        // Checks the default before clicking, so a wrong default is caught even when the answer is
        // right.
        EXPECT_EQ(caixa->defaultButton(), caixa->button(caso.padrao));
        caixa->button(caso.clicado)->click();
    });
    // True only when Yes is clicked; clicking No gives false whatever the default.
    EXPECT_EQ(TMsgs::Confirma(QStringLiteral("Imprimir os cupons?"), caso.defButton,
                              TMsgs::IconePergunta),
              caso.esperado);
}

// Each default is paired with both answers, so a result that merely echoes the default fails one
// of the pair.
INSTANTIATE_TEST_SUITE_P(TMsgs, Confirma,
                         ::testing::Values(CasoConfirma{1, QMessageBox::Yes, QMessageBox::Yes, true},
                                           CasoConfirma{0, QMessageBox::Yes, QMessageBox::No, false},
                                           CasoConfirma{2, QMessageBox::No, QMessageBox::Yes, true},
                                           CasoConfirma{2, QMessageBox::No, QMessageBox::No, false}));

// Esc on the two-button box must count as No, so closing the box is never taken as consent.
TEST(TMsgsConfirma, EscAnswersNo) {
    DirigirModal usuario([](QWidget* w) { Tecla(w, Qt::Key_Escape); });
    EXPECT_FALSE(TMsgs::Confirma(QStringLiteral("Sair?")));
}

// --- Real value prompt --------------------------------------------------------------

QLineEdit* Campo(QWidget* pJanela) { return pJanela->findChild<QLineEdit*>("edtValor"); }
// Looks up a button by object name and returns null if none matches; the tests that click the
// result rely on the names btnOK and btnCancel.
QPushButton* Botao(QWidget* pJanela, const char* pNome) {
    return pJanela->findChild<QPushButton*>(pNome);
}

// In digits-only mode, confirming an empty field yields the number zero, not an empty string.
TEST(TMsgsPegarValor, DigitsOnlyEmptyFieldGivesZero) {
    // A null string as the current value leaves the field empty, and the result's type changes to
    // LongLong.
    QVariant valor = QString();
    DirigirModal usuario([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Reimprimir Cupom"));
        ASSERT_NE(Campo(w), nullptr);
        EXPECT_TRUE(Campo(w)->text().isEmpty());
        Botao(w, "btnOK")->click();
    });
    ASSERT_TRUE(TMsgs::PegarValor(QStringLiteral("Reimprimir Cupom"),
                                  QStringLiteral("Informe o número do cupom."), valor, true));
    EXPECT_EQ(valor.typeId(), QMetaType::LongLong);
    EXPECT_EQ(valor.toLongLong(), 0);
}

TEST(TMsgsPegarValor, DigitsOnlyRefusesLettersAndEnterConfirms) {
    // The current value is shown in the field and fully selected.
    QVariant valor = qint64(57);
    DirigirModal usuario([](QWidget* w) {
        QLineEdit* campo = Campo(w);
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(campo->text(), QStringLiteral("57"));
        // This shows the selection only; the typed text below must replace it.
        EXPECT_EQ(campo->selectedText(), QStringLiteral("57")); // typing replaces it
        // Letters and the accented letter are refused key by key, so only the digits 1, 2 and 3
        // remain.
        Digitar(campo, QStringLiteral("12a3é"));
        EXPECT_EQ(campo->text(), QStringLiteral("123"));
        // Return works as the default OK button and confirms the prompt.
        Tecla(campo, Qt::Key_Return);
    });
    ASSERT_TRUE(TMsgs::PegarValor(QStringLiteral("Cupom"), QStringLiteral("Número:"), valor, true));
    EXPECT_EQ(valor.toLongLong(), 123);
}

// In free mode the typed text, accents and spaces included, comes back as a QString.
TEST(TMsgsPegarValor, FreeTextComesBackAsText) {
    QVariant valor = QStringLiteral("antigo");
    DirigirModal usuario([](QWidget* w) {
        Digitar(Campo(w), QStringLiteral("Conceição 12"));
        Botao(w, "btnOK")->click();
    });
    ASSERT_TRUE(TMsgs::PegarValor(QStringLiteral("Nome"), QStringLiteral("Nome:"), valor, false));
    EXPECT_EQ(valor.typeId(), QMetaType::QString);
    EXPECT_EQ(valor.toString(), QStringLiteral("Conceição 12"));
}

// Both ways out, the Cancel button and Esc, are tried in turn; in each, the typed 999 must not
// reach valor and the call must return false.
TEST(TMsgsPegarValor, CancelAndEscKeepTheOldValue) {
    for (bool porEsc : {false, true}) {
        QVariant valor = qint64(42);
        DirigirModal usuario([porEsc](QWidget* w) {
            Digitar(Campo(w), QStringLiteral("999"));
            if (porEsc)
                Tecla(Campo(w), Qt::Key_Escape);
            else
                Botao(w, "btnCancel")->click();
        });
        EXPECT_FALSE(TMsgs::PegarValor(QStringLiteral("Cupom"), QStringLiteral("Número:"), valor, true));
        EXPECT_EQ(valor.toLongLong(), 42) << (porEsc ? "Esc" : "Cancel");
    }
}

// u converts dialog units to pixels from the window's font metrics, so every expected size follows
// the font actually used. Horizontally, the label and field start at 8 units and are 164 units
// wide, leaving 8 units on the right of a 180-unit window. The vertical gaps are plain pixels: 5
// pixels under the label, 15 under the field and 13 under the buttons.
TEST(TFPegarValor, LaidOutInDialogUnitsOfItsFont) {
    TFPegarValor janela(QStringLiteral("T"), QStringLiteral("Pergunta curta"), QString(), false);
    const auto u = TFPegarValor::UnidadesDe(janela.fontMetrics());
    auto* texto = janela.findChild<QLabel*>("lblTexto");
    auto* campo = Campo(&janela);
    auto* ok = Botao(&janela, "btnOK");
    auto* cancelar = Botao(&janela, "btnCancel");
    ASSERT_TRUE(texto && campo && ok && cancelar);

    // Window width in units: 8 + 164 + 8 = 180.
    EXPECT_EQ(janela.width(), u.X(180));
    EXPECT_EQ(texto->pos(), QPoint(u.X(8), u.Y(8)));
    EXPECT_LE(texto->width(), u.X(164));
    // QRect::bottom() is top + height − 1, so bottom() + 1 is the first free row; 5 pixels below
    // it the field begins.
    EXPECT_EQ(campo->geometry(), QRect(u.X(8), texto->geometry().bottom() + 1 + 5, u.X(164),
                                       campo->height()));
    EXPECT_EQ(campo->maxLength(), 255);
    // The buttons' row starts 15 pixels below the field.
    const int yBotoes = campo->geometry().bottom() + 1 + 15;
    // OK at 38 units plus Cancel at 92, each 50 wide, end at 142, leaving 38 units on each side
    // and 4 units between the buttons.
    EXPECT_EQ(ok->geometry(), QRect(u.X(38), yBotoes, u.X(50), u.Y(14)));
    EXPECT_EQ(cancelar->geometry(), QRect(u.X(92), yBotoes, u.X(50), u.Y(14)));
    // The window ends 13 pixels below the buttons.
    EXPECT_EQ(janela.height(), ok->geometry().bottom() + 1 + 13);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(cancelar->text(), QStringLiteral("Cancel"));
}

// A long question wraps inside the field's width instead of widening the window.
TEST(TFPegarValor, LongQuestionWrapsWithinTheFieldWidth) {
    const QString longa = QStringLiteral("Informe o número do cupom que deseja reimprimir. ").repeated(4);
    TFPegarValor janela(QStringLiteral("T"), longa, QString(), false);
    const auto u = TFPegarValor::UnidadesDe(janela.fontMetrics());
    auto* texto = janela.findChild<QLabel*>("lblTexto");
    EXPECT_LE(texto->width(), u.X(164));
    // Taller than two lines of text, so the label really wraps.
    EXPECT_GT(texto->height(), 2 * janela.fontMetrics().height());
    // The field moves down below the taller label rather than overlapping it.
    EXPECT_GT(Campo(&janela)->y(), texto->geometry().bottom());
}

// --- The answerer seam --------------------------------------------------------------

TEST(TRespondedorRoteiro, RecordsEveryRequestAndAnswersTheScript) {
    // While roteiro lives, TMsgs calls are sent to it and no dialog is shown.
    TRespondedorRoteiro roteiro;
    // One scripted answer, used by the first request only.
    roteiro.Responder(TMsgs::Nao);
    // Position 2 makes No the default, as recorded in BotaoPadrao below.
    EXPECT_FALSE(TMsgs::Confirma(QStringLiteral("Gerar?"), 2, TMsgs::IconePergunta));
    // With the script used up, the request gets its default button, here Sim, as if Enter had been
    // pressed.
    EXPECT_TRUE(TMsgs::Confirma(QStringLiteral("Imprimir?"))); // nothing scripted: Enter
    EXPECT_EQ(TMsgs::Stop(QStringLiteral("Falhou.")), TMsgs::Ok);

    // Every request is recorded in order, answered by script or not.
    ASSERT_EQ(roteiro.Pedidos().size(), 3);
    const TPedidoMsg& primeiro = roteiro.Pedidos()[0];
    EXPECT_EQ(primeiro.Titulo, QStringLiteral("Confirmação!"));
    EXPECT_EQ(primeiro.Texto, QStringLiteral("Gerar?"));
    EXPECT_EQ(primeiro.Icone, TMsgs::IconePergunta);
    EXPECT_EQ(primeiro.Botoes, (QList<int>{TMsgs::Sim, TMsgs::Nao}));
    EXPECT_EQ(primeiro.BotaoPadrao, TMsgs::Nao);
    EXPECT_EQ(roteiro.Pedidos()[1].BotaoPadrao, TMsgs::Sim);
    const TPedidoMsg& stop = roteiro.Pedidos()[2];
    EXPECT_EQ(stop.Titulo, QStringLiteral("Atenção!"));
    // Stop records IconeErro even though its title is the same as Atencao's.
    EXPECT_EQ(stop.Icone, TMsgs::IconeErro);
    EXPECT_EQ(stop.Botoes, QList<int>{TMsgs::Ok});
}

// The seam converts the scripted text as the dialog would. In digits-only mode an empty,
// non-numeric or over-64-bit entry gives 0, the largest qint64 passes, and 0057 becomes 57; in
// free mode 0057 stays text.
TEST(TRespondedorRoteiro, ValuePromptConvertsLikeTheDialog) {
    struct Caso {
        QString digitado;
        bool soNumeros;
        QVariant esperado;
    } casos[] = {
        {QString(), true, qint64(0)},
        {QStringLiteral("12x"), true, qint64(0)},
        {QStringLiteral("99999999999999999999"), true, qint64(0)}, // beyond 64 bits
        {QStringLiteral("9223372036854775807"), true, qint64(9223372036854775807LL)},
        {QStringLiteral("0057"), true, qint64(57)},
        {QStringLiteral("0057"), false, QStringLiteral("0057")},
    };
    for (const Caso& caso : casos) {
        TRespondedorRoteiro roteiro;
        roteiro.ResponderValor(caso.digitado);
        QVariant valor = qint64(7);
        EXPECT_TRUE(TMsgs::PegarValor(QStringLiteral("T"), QStringLiteral("?"), valor, caso.soNumeros));
        EXPECT_EQ(valor, caso.esperado) << caso.digitado.toStdString();
        ASSERT_EQ(roteiro.Pedidos().size(), 1);
        EXPECT_TRUE(roteiro.Pedidos()[0].PedeValor);
        // The current value 7 is recorded as the text the field would show.
        EXPECT_EQ(roteiro.Pedidos()[0].Valor, QStringLiteral("7"));
        EXPECT_EQ(roteiro.Pedidos()[0].SoNumeros, caso.soNumeros);
    }
}

TEST(TRespondedorRoteiro, CancelKeepsValueAndNestedScriptsRestoreTheOuterOne) {
    TRespondedorRoteiro externo;
    {
        TRespondedorRoteiro interno;
        // nullopt scripts a cancel: the call returns false and leaves valor alone.
        interno.ResponderValor(std::nullopt);
        QVariant valor = QStringLiteral("mantido");
        EXPECT_FALSE(TMsgs::PegarValor(QStringLiteral("T"), QStringLiteral("?"), valor, false));
        EXPECT_EQ(valor.toString(), QStringLiteral("mantido"));
        EXPECT_EQ(interno.Pedidos().size(), 1);
    }
    // Destroying the inner script hands TMsgs back to the outer one, not to the real dialogs.
    EXPECT_EQ(TMsgs::Respondedor(), &externo);
    TMsgs::Info(QStringLiteral("ok"));
    // The Info call reached externo, its only request.
    EXPECT_EQ(externo.Pedidos().size(), 1);
}

TEST(TRespondedorRoteiro, LeavingRestoresRealDialogs) {
    { TRespondedorRoteiro roteiro; }
    // With no outer script, leaving the scope restores nullptr, which means real dialogs again.
    EXPECT_EQ(TMsgs::Respondedor(), nullptr);
}

// --- Progress of long runs ----------------------------------------------------------

class ProgressoGravado : public IProgresso {
public:
    // Each call is stored as one line of text, so the whole run can be compared in a single check.
    void Iniciar(const QString& pTexto, int pMaximo) override {
        eventos << QStringLiteral("iniciar %1 %2").arg(pTexto).arg(pMaximo);
    }
    void Posicionar(int pPosicao) override { eventos << QStringLiteral("posicao %1").arg(pPosicao); }
    // Returns the flag the test sets, so cancelling can be staged without a window.
    bool Cancelado() const override { return cancelar; }
    void Terminar() override { eventos << QStringLiteral("terminar"); }

    QStringList eventos;
    bool cancelar = false;
};

// Installs the recorder before each test and removes it afterwards, so later tests that expect
// TProgresso's own window (see TProgressoJanela) find none installed.
class TProgressoTeste : public ::testing::Test {
protected:
    void SetUp() override { TProgresso::SetProgresso(&gravado); }
    void TearDown() override { TProgresso::SetProgresso(nullptr); }
    ProgressoGravado gravado;
};

TEST_F(TProgressoTeste, InstalledProgressSeesTheWholeRun) {
    {
        // Construction sends Iniciar with the text and the maximum. Passo advances by one,
        // Posicionar jumps to a position, and the end of the scope sends Terminar: here 1, 2, then
        // 3.
        TProgresso progresso(QStringLiteral("Gerando cupons..."), 3);
        progresso.Passo();
        progresso.Passo();
        progresso.Posicionar(3);
    }
    EXPECT_EQ(gravado.eventos, (QStringList{QStringLiteral("iniciar Gerando cupons... 3"),
                                            QStringLiteral("posicao 1"), QStringLiteral("posicao 2"),
                                            QStringLiteral("posicao 3"), QStringLiteral("terminar")}));
}

// Terminar comes last even when the run throws, because the destructor runs during unwinding;
// Cancelado reads the installed progress's flag on each call.
TEST_F(TProgressoTeste, EndsEvenWhenTheRunFailsAndReportsCancel) {
    try {
        TProgresso progresso(QStringLiteral("Imprimindo..."), 10);
        EXPECT_FALSE(progresso.Cancelado());
        gravado.cancelar = true;
        EXPECT_TRUE(progresso.Cancelado());
        throw std::runtime_error("impressora desligada");
    } catch (const std::runtime_error&) {
    }
    ASSERT_FALSE(gravado.eventos.isEmpty());
    EXPECT_EQ(gravado.eventos.last(), QStringLiteral("terminar"));
}

// Collects the top-level progress dialogs, so a test can check that exactly one appears and that
// none remains.
QList<QProgressDialog*> JanelasProgresso() {
    QList<QProgressDialog*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w))
            janelas << p;
    return janelas;
}

TEST(TProgressoJanela, ShowsTheRunAndItsCancelButtonAndGoesAway) {
    // Precondition: no progress installed, so TProgresso opens its own dialog.
    ASSERT_EQ(TProgresso::Progresso(), nullptr);
    {
        TProgresso progresso(QStringLiteral("Imprimindo cupons..."), 5);
        auto janelas = JanelasProgresso();
        ASSERT_EQ(janelas.size(), 1);
        QProgressDialog* janela = janelas.first();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(janela->labelText(), QStringLiteral("Imprimindo cupons..."));
        EXPECT_EQ(janela->maximum(), 5);
        progresso.Passo();
        progresso.Passo();
        EXPECT_EQ(janela->value(), 2);
        EXPECT_FALSE(progresso.Cancelado());
        // The dialog's only push button is expected to be its cancel button.
        auto* cancelar = janela->findChild<QPushButton*>();
        ASSERT_NE(cancelar, nullptr);
        EXPECT_EQ(cancelar->text(), QStringLiteral("Cancelar"));
        cancelar->click();
        // Clicking the button is seen at once through Cancelado.
        EXPECT_TRUE(progresso.Cancelado());
    }
    // Pending events are run before the check that no progress dialog remains.
    QCoreApplication::processEvents();
    EXPECT_TRUE(JanelasProgresso().isEmpty());
}

} // namespace
