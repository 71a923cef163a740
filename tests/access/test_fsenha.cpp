/*
 * Tests the TFSenha login window against a test database and a frozen clock, with message requests
 * recorded in roteiro instead of shown. Some tests show the window directly through Mostrar and
 * drive its fields step by step. Others run the modal TFSenha::Abrir and let a ConduzirLogin,
 * queued beforehand, act once the window is active. The checks cover focus, field contents,
 * recorded messages and the active user kept by TCmdUsuario.
 */
#include "../output/DirigirModal.h" // Digitar, Tecla
#include "DmTeste.h"

#include "access/TCmdUsuario.h"
#include "access/TFSenha.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "util/TRelogio.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// kSenhaDas14 is what TSenhaSupervisor::Calcular gives for this moment in test_usuario's table, so
// the two constants must change together.
const QDateTime kAgora{QDate(2024, 3, 15), QTime(14, 30, 45)};
const QString kSenhaDas14 = QStringLiteral("FD9CB4");
// The window's texts are compared exactly, so any rewording in TFSenha has to be copied here.
const QString kSenhaInvalida = QStringLiteral("Senha inválida.");
const QString kPrecisaAutenticar = QStringLiteral("É preciso estar autenticado para encerrar o sistema.");

// Plays the user of the login window opened by TFSenha::Abrir, once the window has been
// activated (the platform activates it through the event queue, after exec() has started).
// The window refuses every close but a login, so a step that fails ends it with done().
class ConduzirLogin {
public:
    // The first try is queued at once, so the object must be built before TFSenha::Abrir; the try
    // only runs once exec() spins the event loop.
    explicit ConduzirLogin(std::function<void(TFSenha&)> pAcao) : fAcao(std::move(pAcao)) {
        Adiar();
    }
    // Fires when the test ends before any queued try got past the waiting, for instance when no
    // event loop ever ran.
    ~ConduzirLogin() {
        if (!fExecutou)
            ADD_FAILURE() << "the login window never opened";
    }

private:
    // After this many re-queues the action runs anyway, and the activation check then reports the
    // failure instead of waiting forever.
    static constexpr int kMaxVoltas = 1000;

    // A zero timeout runs on the next pass of the event loop. The lambda holds a raw this, so the
    // object must outlive the modal loop, which a local around Abrir does.
    void Adiar() { QTimer::singleShot(0, [this] { Executar(); }); }

    void Executar() {
        // The window is modal but not yet active, so the action waits and tries again on a later
        // pass.
        auto* janela = qobject_cast<TFSenha*>(QApplication::activeModalWidget());
        if (janela && QApplication::activeWindow() != janela && ++fVoltas < kMaxVoltas)
            return Adiar();
        fExecutou = true;
        // Another dialog is modal: it is rejected so that its exec() returns and the test does not
        // hang.
        if (!janela) {
            ADD_FAILURE() << "no login window open";
            if (auto* outra = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                outra->done(QDialog::Rejected);
            return;
        }
        EXPECT_EQ(QApplication::activeWindow(), janela) << "the login window was never activated";
        fAcao(*janela);
        // Still visible after the action means no login went through; done(Rejected) ends exec()
        // so that Abrir returns.
        if (janela->isVisible()) {
            ADD_FAILURE() << "the login window was left open";
            janela->done(QDialog::Rejected);
        }
    }

    std::function<void(TFSenha&)> fAcao;
    // Set once the waiting ends, whether or not the window was found; the destructor checks it.
    bool fExecutou = false;
    int fVoltas = 0;
};

// Presses OK on the next real message box and keeps its text.
void ResponderCaixa(QString& pTexto) {
    // Must be queued before the call that opens the box, because the box blocks in its own loop
    // where this lambda then runs. pTexto is held by reference and has to outlive that loop. It
    // only finds a box after TMsgs::SetRespondedor(nullptr).
    QTimer::singleShot(0, [&pTexto] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) {
            ADD_FAILURE() << "no message box";
            return;
        }
        pTexto = caixa->text();
        caixa->button(QMessageBox::Ok)->click();
    });
}

// What the window manager does when a message box closes: activate the window below it.
// The offscreen platform has none and leaves no window active.
void DevolverAtivacao(QWidget& pJanela) {
    // Events are processed so that activation and focus-in are delivered before the test reads the
    // focus.
    QApplication::setActiveWindow(&pJanela);
    QCoreApplication::processEvents();
}

// The hotel database with one clerk, the clock at 14h on 15/03, nobody logged in and every
// message recorded instead of shown.
class Senha : public ::testing::Test {
protected:
    // The clock is frozen first and freed last, so setup, test and teardown all run at kAgora.
    void SetUp() override {
        TRelogio::Fixar(kAgora);
        fDm.emplace();
        // Columns in table order are code, profile, name, password, usu_desavi and usu_desapz;
        // user 8's stored abc is lower case.
        fDm->Executar("INSERT INTO usuario VALUES (7, 3, 'Maria da Silva', 'ABC123', 0, 0)");
        fDm->Executar("INSERT INTO usuario VALUES (8, 1, 'JOSE', 'abc', 0, 0)");
        // TCmdUsuario is one shared instance, so a user left active by an earlier test would
        // distort the HaUsuarioAtivo checks; it is cleared here and again in TearDown.
        TCmdUsuario::GetInstance().DesativaUsuario();
    }
    void TearDown() override {
        TCmdUsuario::GetInstance().DesativaUsuario();
        fDm.reset();
        TRelogio::Liberar();
    }

    // The window shown and active, as the user finds it.
    void Mostrar() {
        // emplace destroys any earlier window first, which lets a loop show a fresh window each
        // round.
        janela.emplace();
        janela->show();
        // Activation is set by hand because the test platform leaves a shown window inactive; the
        // focus checks need it active.
        QApplication::setActiveWindow(&*janela);
        QCoreApplication::processEvents();
    }

    // A missing child fails the test without stopping it, and the null goes back to the caller.
    template <class T> static T* Ctrl(QWidget& pJanela, const char* pNome) {
        auto* c = pJanela.findChild<T*>(QLatin1String(pNome));
        EXPECT_NE(c, nullptr) << pNome;
        return c;
    }
    // These object names come from TFSenha, and renaming a control there breaks its lookup here.
    QLineEdit* Login() { return Ctrl<QLineEdit>(*janela, "edtLogin"); }
    QLineEdit* SenhaCampo() { return Ctrl<QLineEdit>(*janela, "edmSenha"); }
    QLineEdit* Nome() { return Ctrl<QLineEdit>(*janela, "edtUsuario"); }

    // Code, Enter, password, Enter: the way a clerk logs in without the mouse.
    static void Entrar(TFSenha& pJanela, const QString& pCodigo, const QString& pSenha) {
        auto* login = Ctrl<QLineEdit>(pJanela, "edtLogin");
        Digitar(login, pCodigo);
        Tecla(login, Qt::Key_Return);
        auto* senha = Ctrl<QLineEdit>(pJanela, "edmSenha");
        Digitar(senha, pSenha);
        Tecla(senha, Qt::Key_Return);
    }

    // Only the texts, for the failure output of the emptiness checks.
    QStringList Mensagens() const {
        QStringList textos;
        for (const TPedidoMsg& p : roteiro.Pedidos())
            textos << p.Texto;
        return textos;
    }

    // Held as an optional so that SetUp and TearDown decide when the database opens and closes.
    std::optional<DmTeste> fDm;
    TRespondedorRoteiro roteiro;
    // Only tests that call Mostrar fill this; tests that run TFSenha::Abrir leave it empty.
    std::optional<TFSenha> janela;
};

TEST_F(Senha, AClerkTypesCodeAndPasswordAndBecomesTheActiveUser) {
    ConduzirLogin clerk([](TFSenha& j) {
        auto* login = Ctrl<QLineEdit>(j, "edtLogin");
        auto* senha = Ctrl<QLineEdit>(j, "edmSenha");
        EXPECT_EQ(j.windowTitle(), "Login");
        EXPECT_EQ(QApplication::focusWidget(), login) << "the window opens on the code";
        // Return on the code moves focus to the password and fills the name from the usuario row.
        Digitar(login, "7");
        Tecla(login, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), senha);
        EXPECT_EQ(Ctrl<QLineEdit>(j, "edtUsuario")->text(), "Maria da Silva");
        Digitar(senha, "abc123");
        // The field upper-cases what is typed, so abc123 reaches the stored ABC123.
        EXPECT_EQ(senha->text(), "ABC123");
        Tecla(senha, Qt::Key_Return);
    });
    // Blocks until the window closes; by then the queued action has logged Maria in.
    TFSenha::Abrir();
    EXPECT_TRUE(TCmdUsuario::GetInstance().HaUsuarioAtivo());
    EXPECT_EQ(TCmdUsuario::GetInstance().Usuario()->Nome(), "Maria da Silva");
    EXPECT_TRUE(roteiro.Pedidos().isEmpty()) << Mensagens().join('|').toStdString();
}

TEST_F(Senha, CodesZeroDoubleZeroAndTripleZeroAreTheSupervisor) {
    for (const char* codigo : {"0", "00", "000"}) {
        SCOPED_TRACE(codigo);
        // Each round starts with nobody active, so IsSupervisor reflects this round's login alone.
        TCmdUsuario::GetInstance().DesativaUsuario();
        Mostrar();
        Entrar(*janela, codigo, kSenhaDas14);
        // The window was shown, not run with exec(), so result() and visibility are read right
        // after the login closes it.
        EXPECT_EQ(janela->result(), QDialog::Accepted);
        EXPECT_FALSE(janela->isVisible());
        EXPECT_TRUE(TCmdUsuario::GetInstance().IsSupervisor());
    }
    EXPECT_TRUE(roteiro.Pedidos().isEmpty()) << Mensagens().join('|').toStdString();
}

struct CasoRecusa {
    const char* nome;
    QString codigo;
    QString senha;
    // What the name field must show after the code: empty for a code without a row.
    QString nomeMostrado;
};

// gtest reports each case by its name only.
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

// Inherits the Senha fixture, so each case gets the same rows, frozen clock and recorder.
class Recusa : public Senha, public ::testing::WithParamInterface<CasoRecusa> {};

// A lower-case stored password cannot be typed: the field turns it to upper case.
TEST_P(Recusa, ShowsTheStopMessageEmptiesThePasswordAndKeepsTheWindow) {
    const CasoRecusa& caso = GetParam();
    Mostrar();
    Entrar(*janela, caso.codigo, caso.senha);

    // ASSERT stops the test here, so first() is never called on an empty list.
    ASSERT_EQ(roteiro.Pedidos().size(), 1) << Mensagens().join('|').toStdString();
    const TPedidoMsg& pedido = roteiro.Pedidos().first();
    EXPECT_EQ(pedido.Titulo, "Atenção!");
    EXPECT_EQ(pedido.Icone, TMsgs::IconeErro);
    EXPECT_EQ(pedido.Texto, kSenhaInvalida);
    // The password is emptied and focused for another try, while the code and the name stay as
    // typed.
    EXPECT_EQ(SenhaCampo()->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), SenhaCampo());
    EXPECT_EQ(Login()->text(), caso.codigo);
    EXPECT_EQ(Nome()->text(), caso.nomeMostrado);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(janela->PodeFechar());
    EXPECT_FALSE(TCmdUsuario::GetInstance().HaUsuarioAtivo());
}

// UnknownCode refuses user 7's right password under code 99. The last case gives code 0 a value
// other than kSenhaDas14 and expects a refusal with an empty name, since no row here has code 0.
INSTANTIATE_TEST_SUITE_P(
    Senha, Recusa,
    ::testing::Values(CasoRecusa{"WrongPassword", "7", "XYZ", "Maria da Silva"},
                      CasoRecusa{"UnknownCode", "99", "ABC123", ""},
                      CasoRecusa{"LowerCaseStoredPassword", "8", "abc", "JOSE"},
                      CasoRecusa{"LastHoursSupervisorPassword", "0", "83B5F2", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Senha, NoCloseButALoginEndsTheWindow) {
    Mostrar();
    Entrar(*janela, "7", "XYZ");
    // Drops the refusal message so that only what follows is checked.
    roteiro.Limpar();

    // close() is refused and records the warning; Escape records nothing, so exactly one text is
    // expected.
    EXPECT_FALSE(janela->close());
    Tecla(janela->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(Mensagens(), QStringList{kPrecisaAutenticar}) << "Esc is ignored, the close box warns";
    EXPECT_EQ(roteiro.Pedidos().first().Icone, TMsgs::IconeAviso);

    // Typing an empty code leaves the 7 from the failed try in the field, so this logs user 7 in.
    Entrar(*janela, "", "ABC123");
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_TRUE(janela->PodeFechar());
    EXPECT_EQ(TCmdUsuario::GetInstance().GetUsuarioAtivo(), 7);
}

// With real message boxes: each one takes the activation away and gives it back.
TEST_F(Senha, AfterTheRealMessageBoxesTheWindowStaysReadyForTheNextTry) {
    // With no recorder, TMsgs shows real message boxes; roteiro is put back once Abrir returns.
    TMsgs::SetRespondedor(nullptr);
    QString parada, aviso;
    ConduzirLogin clerk([&](TFSenha& j) {
        auto* senha = Ctrl<QLineEdit>(j, "edmSenha");
        auto* ok = Ctrl<QPushButton>(j, "btnOK");
        Digitar(Ctrl<QLineEdit>(j, "edtLogin"), "7");
        Tecla(Ctrl<QLineEdit>(j, "edtLogin"), Qt::Key_Return);
        Digitar(senha, "XYZ");
        // Focus is left on OK as a mouse click would leave it, so the check below shows focus
        // going back to the password.
        ok->setFocus(Qt::MouseFocusReason); // the clerk reaches for the mouse
        ResponderCaixa(parada);
        ok->click();
        // The box took activation away, and the focus checks need the window active again.
        DevolverAtivacao(j);
        EXPECT_EQ(QApplication::focusWidget(), senha);
        EXPECT_EQ(senha->text(), "");

        ResponderCaixa(aviso);
        // close() opens the warning box, which the queued ResponderCaixa answers, and returns
        // false.
        EXPECT_FALSE(j.close());
        DevolverAtivacao(j);
        // If the close did go through, ASSERT returns from the action and skips the login.
        ASSERT_TRUE(j.isVisible());

        // Typed in lower case and upper-cased by the field, this logs user 7 in and ends Abrir.
        Digitar(senha, "abc123");
        Tecla(senha, Qt::Key_Return);
    });
    TFSenha::Abrir();
    TMsgs::SetRespondedor(&roteiro);
    EXPECT_EQ(parada, kSenhaInvalida);
    EXPECT_EQ(aviso, kPrecisaAutenticar);
    EXPECT_EQ(TCmdUsuario::GetInstance().GetUsuarioAtivo(), 7);
}

TEST_F(Senha, OkWithAnEmptyFieldDoesNothing) {
    Mostrar();
    auto* ok = Ctrl<QPushButton>(*janela, "btnOK");
    // The & makes k the button's mnemonic.
    EXPECT_EQ(ok->text(), "O&k");
    // Three clicks: both fields empty, the code alone, the password alone; none of them records a
    // message or logs anyone in.
    ok->click();
    Digitar(Login(), "7");
    ok->click();
    Login()->clear();
    SenhaCampo()->setText("ABC123");
    ok->click();
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(roteiro.Pedidos().isEmpty()) << Mensagens().join('|').toStdString();
    EXPECT_FALSE(TCmdUsuario::GetInstance().HaUsuarioAtivo());
}

TEST_F(Senha, TheFieldsTakeOnlyWhatTheyAllow) {
    Mostrar();
    // Non-digits are dropped and the field stops at three digits, so 1, 2 and 3 remain of 1234.
    Digitar(Login(), "1a2-34");
    EXPECT_EQ(Login()->text(), "123") << "three digits at most";

    Digitar(SenhaCampo(), "abcdefghijkl");
    EXPECT_EQ(SenhaCampo()->text(), "ABCDEFGHIJ") << "ten characters, upper case";
    // The password field echoes one asterisk per character.
    EXPECT_EQ(SenhaCampo()->displayText(), "**********");
    SenhaCampo()->clear();
    // ß has no single upper-case letter, so keeping one character for one leaves it as it is while
    // ç and ã go up.
    Digitar(SenhaCampo(), QStringLiteral("ação ß"));
    EXPECT_EQ(SenhaCampo()->text(), QStringLiteral("AÇÃO ß")) << "letters change one for one";
}

TEST_F(Senha, ComingBackToThePasswordErasesIt) {
    Mostrar();
    Digitar(Login(), "7");
    Tecla(Login(), Qt::Key_Return);
    Digitar(SenhaCampo(), "ABC");
    QWidget outra; // another program's window in front for a moment is no new visit
    outra.show();
    QCoreApplication::processEvents(); // the platform's own activation of it comes queued
    QApplication::setActiveWindow(&outra);
    // Guards the premise: focus really left the password field before the window comes back.
    ASSERT_NE(QApplication::focusWidget(), SenhaCampo());
    DevolverAtivacao(*janela);
    EXPECT_EQ(QApplication::focusWidget(), SenhaCampo());
    EXPECT_EQ(SenhaCampo()->text(), "ABC");
    // Tab to OK keeps the text, but Shift+Tab back into the field is a new visit and erases it.
    Tecla(SenhaCampo(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Ctrl<QPushButton>(*janela, "btnOK"));
    EXPECT_EQ(SenhaCampo()->text(), "ABC");
    Tecla(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), SenhaCampo());
    EXPECT_EQ(SenhaCampo()->text(), "");
}

TEST_F(Senha, LeavingTheCodeShowsWhoseItIs) {
    Mostrar();
    Digitar(Login(), "7");
    // Leaving the code by Tab, not Return, also looks up the name.
    Tecla(Login(), Qt::Key_Tab);
    EXPECT_EQ(Nome()->text(), "Maria da Silva");
    Login()->clear();
    Login()->setFocus(Qt::TabFocusReason);
    Digitar(Login(), "99");
    Tecla(Login(), Qt::Key_Tab);
    EXPECT_EQ(Nome()->text(), "");
    Login()->setFocus(Qt::TabFocusReason);
    // The name is filled again with 7 before the code is emptied, so the last check sees a name
    // being cleared rather than one never set.
    Login()->setText("7");
    Tecla(Login(), Qt::Key_Tab);
    Login()->setFocus(Qt::TabFocusReason);
    Login()->clear();
    Tecla(Login(), Qt::Key_Tab);
    EXPECT_EQ(Nome()->text(), "") << "an empty code clears the name";
}

TEST_F(Senha, DatabaseErrorsAreShownWithTheirOwnMessage) {
    // Without the table, both the name lookup and the login fail inside the database.
    fDm->Executar("DROP TABLE usuario");
    Mostrar();
    Entrar(*janela, "7", "ABC123");
    // One message comes from leaving the code and one from the login; each must name the table.
    ASSERT_EQ(roteiro.Pedidos().size(), 2) << "one for the name, one for the login";
    for (const TPedidoMsg& p : roteiro.Pedidos()) {
        EXPECT_EQ(p.Titulo, "Atenção!");
        EXPECT_TRUE(p.Texto.contains("USUARIO", Qt::CaseInsensitive)) << p.Texto.toStdString();
    }
    EXPECT_EQ(Nome()->text(), "");
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(TCmdUsuario::GetInstance().HaUsuarioAtivo());
}

} // namespace
