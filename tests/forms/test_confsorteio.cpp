/*
 * Opens the draw-settings window through TFConfSorteio::Abrir and checks how it loads, saves and
 * validates the settings, which controls each user sees, and what happens when a save fails. Each
 * test first writes the single cfgsorteio row with InserirConfig. Abrir then places a DirigirModal
 * handler that wraps the modal window in a Tela, asserts that every named control was found and
 * hands the Tela to the test's action. Results are read back in three places: committed columns
 * through a separate transaction, the DISPLAY key of the settings file, and the TConfigSorteio
 * instance, which shows what is in force. TearDown releases that instance and the user, so no test
 * sees another's settings.
 */
#include "../output/DirigirModal.h"
#include "DmTeste.h"

#include "access/TCmdUsuario.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "forms/TFConfSorteio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// These texts are compared verbatim. The double space in kDica must therefore match the window's
// string exactly.
const QString kNaoDefinido = QStringLiteral("Não definido!");
const QString kDica = QStringLiteral("Para definir o servidor entre em contato com  Suporte Técnico.");
const QString kEmailInvalido = QStringLiteral("O e-mail informado é inválido.");
const QString kSemTemporizador = QStringLiteral("O campo Temporizador deve ser preenchido.");
const QString kSemResponsavel = QStringLiteral(
    "Os dados do responsável não estão preenchidos. Sem eles o sistema não realizará sorteios "
    "automáticos. Deseja salvar as configurações mesmo assim?");
const QString kFalhaSalvar = QStringLiteral("Não foi possível salvar as configurações.");

// The window's controls, found by the names the rest of the program knows them by.
struct Tela {
    QDialog* janela = nullptr;
    QLineEdit *promocao = nullptr, *slogan = nullptr, *temporizador = nullptr;
    QLineEdit *textoCupom = nullptr, *respNome = nullptr, *respEmail = nullptr;
    QPlainTextEdit* instrucao = nullptr;
    QCheckBox *ocultar = nullptr, *primeiro = nullptr, *acompanhante = nullptr;
    QCheckBox *dadosConta = nullptr, *display = nullptr;
    QLabel *servidor = nullptr, *nomeServidor = nullptr;
    QPushButton *definir = nullptr, *ok = nullptr, *cancelar = nullptr;
    QGroupBox* cupom = nullptr;

    // If the modal widget is not a QDialog, janela and every control stay null. Completa then
    // returns false, and the test fails on its assertion instead of dereferencing null.
    explicit Tela(QWidget* pJanela) : janela(qobject_cast<QDialog*>(pJanela)) {
        if (!janela)
            return;
        Achar(promocao, "edtNomePromocao"); Achar(slogan, "edtSlogan");
        Achar(temporizador, "edtTemporizador"); Achar(textoCupom, "edtTextoCupom");
        Achar(respNome, "edtRespNome"); Achar(respEmail, "edtRespEmail");
        Achar(instrucao, "memInstrucao"); Achar(ocultar, "ckOcultarCamposVazios");
        Achar(primeiro, "ckImpPrimeiroCupom"); Achar(acompanhante, "ckCupomAcompanhante");
        Achar(dadosConta, "ckExibirDadosContaCupom"); Achar(display, "ckDisplay");
        Achar(servidor, "lblServidor"); Achar(nomeServidor, "lblNomeServidor");
        Achar(definir, "btnDefiniServidor"); Achar(ok, "btnOK"); Achar(cancelar, "btnCancelar");
        Achar(cupom, "gbCupom");
    }
    // Collects every name not found, so a failed Completa lists all missing controls at once
    // rather than only the first.
    template <typename T> void Achar(T*& pCampo, const char* pNome) {
        pCampo = janela->findChild<T*>(QLatin1StringView(pNome));
        if (!pCampo)
            faltando << QLatin1StringView(pNome);
    }
    bool Completa() const { return janela && faltando.isEmpty(); }
    QStringList faltando;
};

// The settings window opened as the main window opens it, over a fresh database whose
// settings row is written by the test, with the messages answered by a script. The desk has
// its KVEX.INI, naming the database: the display switch is written back only into a
// settings file that is there.
class ConfSorteio : public ::testing::Test {
protected:
    // Gives the desk a KVEX.INI by writing the database name into it; DISPLAY is only written back
    // into a file that exists. User 0 is the one the Usuario cases run as supervisor.
    void SetUp() override {
        ASSERT_TRUE(TIni::Write(db.Ini(), "BD", "NOMEBANCO", "kvex.fdb"));
        TCmdUsuario::GetInstance().SetUsuario(0);
    }
    void TearDown() override {
        TConfigSorteio::LiberarDaMemoria();
        TCmdUsuario::GetInstance().DesativaUsuario();
    }

    // Inserts settings row 1. The instructions hold a CR LF pair between two lines. The timer is
    // in milliseconds: 300000 / 60000 shows as 5 minutes. An empty pServidor stores '', which the
    // window shows as not defined. The switches load as hide-empty on, first-coupon-only off,
    // companion coupon on and account data on.
    void InserirConfig(const QString& pServidor = QStringLiteral("RECEPCAO2"), int pTempo = 300000) {
        db.Executar(QStringLiteral("INSERT INTO cfgsorteio VALUES (1, 'Passe o cupom' || ASCII_CHAR(13) || "
                                   "ASCII_CHAR(10) || 'na urna', 'Boa sorte', 'Verão', %1, 'Rita', "
                                   "'rita@hotel.com', '%2', 1, 'válido até março', 1, 0, 1)")
                        .arg(pTempo)
                        .arg(pServidor));
    }

    // What is committed, seen from a transaction of its own.
    QVariant Confirmado(const QString& pSql) {
        // A transaction of its own sees only committed rows. A value the window wrote but did not
        // commit therefore still reads as the old one.
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        return TDm::GetCod(q.get(), pSql);
    }
    QString Coluna(const QString& pColuna) {
        return Confirmado(QStringLiteral("SELECT %1 FROM cfgsorteio WHERE cst_codigo = 1").arg(pColuna))
            .toString();
    }
    // The default "ausente" tells a missing key apart from a stored 0 or 1.
    QString Display() { return TIni::ReadStr(db.Ini(), "SORTEIO", "DISPLAY", "ausente"); }

    // The handler must be in place before TFConfSorteio::Abrir, because it runs while the modal
    // window is up. A failed ASSERT returns only from the handler, so pAcao is skipped.
    void Abrir(const std::function<void(Tela&)>& pAcao) {
        DirigirModal usuario([&](QWidget* modal) {
            Tela tela(modal);
            ASSERT_TRUE(tela.Completa()) << tela.faltando.join(", ").toStdString();
            pAcao(tela);
        });
        TFConfSorteio::Abrir();
    }

    // Replaces the text the way a user does: select all, Backspace, then one key at a time. The
    // per-key rules of the fields then apply, such as capitals, the two-digit timer and the length
    // limits.
    static void Substituir(QLineEdit* pCampo, const QString& pTexto) {
        pCampo->setFocus();
        pCampo->selectAll();
        Tecla(pCampo, Qt::Key_Backspace);
        Digitar(pCampo, pTexto);
    }

    DmTeste db;
    TRespondedorRoteiro respondedor;
};

TEST_F(ConfSorteio, LoadsEverySettingIntoItsField) {
    InserirConfig();
    TIni::Write(db.Ini(), "SORTEIO", "DISPLAY", true);
    Abrir([&](Tela& t) {
        EXPECT_EQ(t.janela->windowTitle(), QStringLiteral("Configuração Sorteio"));
        EXPECT_EQ(t.promocao->text(), QStringLiteral("Verão"));
        EXPECT_EQ(t.slogan->text(), "Boa sorte");
        EXPECT_EQ(t.instrucao->toPlainText(), "Passe o cupom\nna urna") << "one memo line per stored line";
        // 300000 ms is shown as whole minutes: 300000 / 60000 = 5.
        EXPECT_EQ(t.temporizador->text(), "5");
        EXPECT_TRUE(t.temporizador->alignment() & Qt::AlignRight);
        // The column holds lower case, but the field displays capitals.
        EXPECT_EQ(t.textoCupom->text(), QStringLiteral("VÁLIDO ATÉ MARÇO")) << "the field shows capitals";
        EXPECT_EQ(t.respNome->text(), "Rita");
        EXPECT_EQ(t.respEmail->text(), "rita@hotel.com");
        EXPECT_EQ(t.nomeServidor->text(), "RECEPCAO2");
        EXPECT_TRUE(t.servidor->toolTip().isEmpty()) << "a server is set: no hint";
        EXPECT_TRUE(t.nomeServidor->toolTip().isEmpty());
        EXPECT_TRUE(t.ocultar->isChecked());
        EXPECT_TRUE(t.dadosConta->isChecked());
        EXPECT_FALSE(t.primeiro->isChecked());
        EXPECT_TRUE(t.acompanhante->isChecked());
        EXPECT_TRUE(t.display->isChecked()) << "from this computer's KVEX.INI";
        t.cancelar->click();
    });
    EXPECT_TRUE(respondedor.Pedidos().isEmpty());
}

TEST_F(ConfSorteio, CancelAndEscSaveNothingAndLeaveTheSettingsInForce) {
    InserirConfig();
    // Both passes run on the same database. The second therefore also checks that the first pass
    // left nothing behind.
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        Abrir([&](Tela& t) {
            Substituir(t.slogan, "Outro slogan");
            // Both the display switch and Definir are changed, and neither may take effect after
            // Cancel or Esc.
            t.display->click();
            t.definir->click();
            if (esc) {
                QApplication::setActiveWindow(t.janela); // Esc is the window's shortcut
                Tecla(t.slogan, Qt::Key_Escape);
            } else {
                t.cancelar->click();
            }
        });
        EXPECT_EQ(Coluna("cst_slogan"), "Boa sorte");
        // DISPLAY reads 0 rather than the default, so the key exists with the switch off even
        // though the click turned it on.
        EXPECT_EQ(Display(), "0");
        const TConfigSorteio& config = TConfigSorteio::GetInstance();
        EXPECT_EQ(config.slogan(), "Boa sorte");
        EXPECT_EQ(config.servidor(), "RECEPCAO2");
        EXPECT_FALSE(config.abriDisplay());
    }
}

// A desk without a KVEX.INI of its own (the defaults in force): reading the settings makes
// none, while the switch the user saves is kept.
TEST_F(ConfSorteio, WithoutAKvexIniOpeningMakesNoneAndOkKeepsTheDisplaySwitch) {
    InserirConfig();
    // With the settings file gone, the first round checks that merely opening and cancelling does
    // not create it.
    ASSERT_TRUE(QFile::remove(db.Ini()));
    Abrir([&](Tela& t) { t.cancelar->click(); });
    EXPECT_FALSE(QFile::exists(db.Ini()));
    Abrir([&](Tela& t) {
        t.display->click();
        t.ok->click();
    });
    // OK alone creates the file and writes the switch as 1.
    EXPECT_EQ(Display(), "1");
    EXPECT_TRUE(TConfigSorteio::GetInstance().abriDisplay());
}

TEST_F(ConfSorteio, SavesWhatWasTypedAndDefinirMakesThisComputerTheServer) {
    // An empty server and 600000 ms (10 minutes), so the test starts from the not-defined hint.
    InserirConfig(QString(), 600000);
    Abrir([&](Tela& t) {
        EXPECT_EQ(t.nomeServidor->text(), kNaoDefinido);
        EXPECT_EQ(t.servidor->toolTip(), kDica);
        EXPECT_EQ(t.nomeServidor->toolTip(), kDica);
        t.definir->click();
        EXPECT_EQ(t.nomeServidor->text(), TApi::NomeComputador());
        EXPECT_TRUE(t.servidor->toolTip().isEmpty());
        EXPECT_TRUE(t.nomeServidor->toolTip().isEmpty());

        Substituir(t.promocao, QStringLiteral("Natal"));
        Substituir(t.slogan, QStringLiteral("Mais sorte"));
        t.instrucao->clear();
        t.instrucao->setFocus();
        Digitar(t.instrucao, QStringLiteral("Deposite o cupom"));
        // Ctrl+Return puts a line break in the memo, while a plain Return moves to the next field
        // (see the limits test).
        Tecla(t.instrucao, Qt::Key_Return, Qt::ControlModifier);
        Digitar(t.instrucao, QStringLiteral("na urna"));
        // 7 minutes are saved as 7 × 60000 = 420000 ms.
        Substituir(t.temporizador, QStringLiteral("7"));
        Substituir(t.textoCupom, QStringLiteral("sorteio mensal"));
        Substituir(t.respNome, QStringLiteral("Joao"));
        Substituir(t.respEmail, QStringLiteral("joao@hotel.com.br"));
        t.ocultar->click();
        t.primeiro->click();
        t.acompanhante->click();
        t.dadosConta->click();
        t.display->click();
        t.ok->click();
        EXPECT_FALSE(t.janela->isVisible());
    });
    EXPECT_TRUE(respondedor.Pedidos().isEmpty());
    EXPECT_EQ(Coluna("cst_nomepromocao"), "Natal");
    EXPECT_EQ(Coluna("cst_slogan"), "Mais sorte");
    // The memo's line break goes back into the column as CR LF.
    EXPECT_EQ(Coluna("cst_instrucao"), "Deposite o cupom\r\nna urna");
    EXPECT_EQ(Coluna("cst_tmpatuasorteio"), "420000") << "minutes are stored in milliseconds";
    EXPECT_EQ(Coluna("cst_textocupom"), "SORTEIO MENSAL");
    EXPECT_EQ(Coluna("cst_nomeResponsavel"), "Joao");
    EXPECT_EQ(Coluna("cst_emailResponsavel"), "joao@hotel.com.br");
    EXPECT_EQ(Coluna("cst_servidor"), TApi::NomeComputador());
    // The four switches were clicked from their loaded 1, 0, 1, 1, so they are saved as 0, 1, 0,
    // 0.
    EXPECT_EQ(Coluna("cst_ocultarcamposvazios || cst_impapenaspricupom || cst_gerarcupomacompanhante || "
                     "cst_exibirdadoscontacupom"),
              "0100");
    EXPECT_EQ(Display(), "1");
    const TConfigSorteio& config = TConfigSorteio::GetInstance();
    // The server name just saved is this computer's, and the in-memory settings say so without a
    // reload.
    EXPECT_TRUE(config.IsServidor()) << "in force at once";
    EXPECT_EQ(config.tempoAtualiza(), 420000);
}

TEST_F(ConfSorteio, UnchangedInstructionsGoBackExactlyAsStored) {
    InserirConfig();
    // Two rounds with no edit in between. Each round reading exactly one CR LF shows the pair
    // survives load and save without being doubled or lost.
    for (int vez = 1; vez <= 2; ++vez) {
        Abrir([&](Tela& t) { t.ok->click(); });
        EXPECT_EQ(Coluna("cst_instrucao"), "Passe o cupom\r\nna urna") << "after confirming " << vez << "x";
    }
}

// Typed keys and pasted text stop at each field's limit; the instructions are counted as
// stored, a line break taking two characters, so that they always fit their column.
TEST_F(ConfSorteio, TypingStaysWithinEachFieldsLimit) {
    InserirConfig();
    Abrir([&](Tela& t) {
        const struct {
            QLineEdit* campo;
            int limite;
        } campos[] = {{t.promocao, 25}, {t.slogan, 255}, {t.textoCupom, 255}, {t.respNome, 25}, {t.respEmail, 50}};
        for (const auto& c : campos) {
            SCOPED_TRACE(c.campo->objectName().toStdString());
            // Types three characters past each limit, so the field must stop at exactly the limit.
            Substituir(c.campo, QString(c.limite + 3, u'x'));
            EXPECT_EQ(c.campo->text().size(), c.limite);
        }
        EXPECT_EQ(t.textoCupom->text(), QString(255, u'X')) << "letters become capitals as typed";

        t.instrucao->clear();
        // insertPlainText acts as a paste: 300 characters are cut to 255.
        t.instrucao->insertPlainText(QString(300, u'c')); // a paste
        EXPECT_EQ(t.instrucao->toPlainText(), QString(255, u'c'));
        t.instrucao->clear();
        t.instrucao->setFocus();
        // 250 letters plus a line break counted as two leaves room for three more: 250 + 2 + 3 =
        // 255. So only "bbb" of the five typed letters stays.
        Digitar(t.instrucao, QString(250, u'a'));
        Tecla(t.instrucao, Qt::Key_Return, Qt::ControlModifier);
        Digitar(t.instrucao, QStringLiteral("bbbbb"));
        EXPECT_EQ(t.instrucao->toPlainText(), QString(250, u'a') + "\nbbb");
        Tecla(t.instrucao, Qt::Key_Return);
        EXPECT_EQ(t.janela->focusWidget(), t.temporizador) << "Enter moves on, also from the memo";

        // The address field was just filled with 50 x's, which is no valid address. It is restored
        // here so that OK can save.
        Substituir(t.respEmail, QStringLiteral("rita@hotel.com"));
        t.ok->click();
        EXPECT_FALSE(t.janela->isVisible());
    });
    EXPECT_EQ(Coluna("cst_instrucao"), QString(250, u'a') + "\r\nbbb");
    EXPECT_EQ(Coluna("cst_nomepromocao"), QString(25, u'x'));
}

struct CasoMinutos {
    const char* nome;
    int gravado;             // milliseconds in the database before
    const char* mostrado;    // minutes the field shows
    const char* digitado;    // typed over them, or nothing
    const char* campo;       // what the field holds then
    int salvo;               // milliseconds after "O&k"
};

void PrintTo(const CasoMinutos& c, std::ostream* os) { *os << c.nome; }

// Runs the fixture once per CasoMinutos, each named by its nome.
class Minutos : public ConfSorteio, public ::testing::WithParamInterface<CasoMinutos> {};

TEST_P(Minutos, TheIntervalIsShownAndTakenInWholeMinutes) {
    const CasoMinutos& c = GetParam();
    InserirConfig(QStringLiteral("RECEPCAO2"), c.gravado);
    Abrir([&](Tela& t) {
        EXPECT_EQ(t.temporizador->text(), c.mostrado);
        if (c.digitado)
            Substituir(t.temporizador, c.digitado);
        EXPECT_EQ(t.temporizador->text(), c.campo);
        t.ok->click();
        EXPECT_FALSE(t.janela->isVisible());
    });
    EXPECT_EQ(Coluna("cst_tmpatuasorteio").toInt(), c.salvo);
    EXPECT_EQ(TConfigSorteio::GetInstance().tempoAtualiza(), c.salvo);
}

// Worked cases: 90000 ms is 1.5 minutes, shows as 1 and is saved as 60000. Typing "123" keeps only
// two digits, giving 12 and 720000. "a5" loses the letter, giving 5 and 300000. A stored 6000000
// shows as 100 and is saved unchanged, though typing allows two digits only.
INSTANTIATE_TEST_SUITE_P(
    TFConfSorteio, Minutos,
    ::testing::Values(CasoMinutos{"DezMinutos", 600000, "10", nullptr, "10", 600000},
                      CasoMinutos{"SegundosDescartados", 90000, "1", nullptr, "1", 60000},
                      CasoMinutos{"ZeroAceito", 600000, "10", "0", "0", 0},
                      CasoMinutos{"NoventaENoveOMaior", 600000, "10", "99", "99", 5940000},
                      CasoMinutos{"TerceiroDigitoRecusado", 600000, "10", "123", "12", 720000},
                      CasoMinutos{"LetrasRecusadas", 600000, "10", "a5", "5", 300000},
                      CasoMinutos{"CemMinutosGravadosNaoSeCortam", 6000000, "100", nullptr, "100", 6000000}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoUsuario {
    const char* nome;
    // An empty value means that no user is active at all.
    std::optional<int> usuario;
    bool supervisor;
};

void PrintTo(const CasoUsuario& c, std::ostream* os) { *os << c.nome; }

class Usuario : public ConfSorteio, public ::testing::WithParamInterface<CasoUsuario> {};

// Only the supervisor makes a computer the draw server or prints account data on coupons;
// everybody else does not see those controls, and the window closes up the gap.
TEST_P(Usuario, SupervisorOnlyControls) {
    const CasoUsuario& c = GetParam();
    // Sets or clears the user before the window opens, because the window decides from that user
    // which controls to show.
    if (c.usuario)
        TCmdUsuario::GetInstance().SetUsuario(*c.usuario);
    else
        TCmdUsuario::GetInstance().DesativaUsuario();
    InserirConfig();
    Abrir([&](Tela& t) {
        EXPECT_EQ(t.definir->isVisible(), c.supervisor);
        EXPECT_EQ(t.definir->isEnabled(), c.supervisor);
        EXPECT_EQ(t.dadosConta->isVisible(), c.supervisor);
        EXPECT_EQ(t.dadosConta->isEnabled(), c.supervisor);
        // Hiding the supervisor's controls makes the window and the coupon group shorter by the
        // same 23 pixels: 468 − 445 and 121 − 98.
        EXPECT_EQ(t.janela->height(), c.supervisor ? 468 : 445);
        EXPECT_EQ(t.cupom->height(), c.supervisor ? 121 : 98);
        if (!c.supervisor) {
            const QRect nome = t.nomeServidor->geometry();
            EXPECT_EQ(nome.x() + nome.width(), 345) << "the server's name ends at a fixed edge";
            // The server caption ends 6 pixels to the left of where the name starts.
            EXPECT_EQ(t.servidor->x() + t.servidor->width() + 6, nome.x());
        }
        QApplication::setActiveWindow(t.janela); // accelerators work in the active window
        t.slogan->setFocus();
        // isDown is checked at once, while the accelerator still holds the button pressed.
        Tecla(t.slogan, Qt::Key_D, Qt::AltModifier);
        // An accelerator presses the button at once and lets it go a moment later.
        EXPECT_EQ(t.definir->isDown(), c.supervisor) << "Alt+D reaches \"&Definir\" for the supervisor only";
        if (c.supervisor)
            t.definir->click();
        EXPECT_EQ(t.nomeServidor->text(), c.supervisor ? TApi::NomeComputador() : "RECEPCAO2");
        // Checking a hidden box is done for every user. The assertion after the save shows the
        // column keeps its loaded 1 either way.
        t.dadosConta->setChecked(true);
        t.ok->click();
        EXPECT_FALSE(t.janela->isVisible());
    });
    EXPECT_EQ(Coluna("cst_servidor"), c.supervisor ? TApi::NomeComputador() : "RECEPCAO2");
    EXPECT_EQ(Coluna("cst_exibirdadoscontacupom"), "1") << "a hidden switch is saved as loaded";
}

INSTANTIATE_TEST_SUITE_P(TFConfSorteio, Usuario,
                         ::testing::Values(CasoUsuario{"Supervisor", 0, true},
                                           CasoUsuario{"OutroUsuario", 5, false},
                                           CasoUsuario{"NinguemAtivo", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoEmail {
    const char* nome;
    const char* email;
    bool aceito;
    const char* gravado; // the column after a save
};

void PrintTo(const CasoEmail& c, std::ostream* os) { *os << c.nome; }

class Email : public ConfSorteio, public ::testing::WithParamInterface<CasoEmail> {};

TEST_P(Email, OnlyAValidOrBlankAddressIsSaved) {
    const CasoEmail& c = GetParam();
    InserirConfig();
    Abrir([&](Tela& t) {
        // setText puts in the whole address at once, so the address check is tested alone, apart
        // from the typing rules.
        t.respEmail->setText(c.email);
        t.ok->click();
        if (c.aceito) {
            EXPECT_FALSE(t.janela->isVisible());
            EXPECT_TRUE(respondedor.Pedidos().isEmpty())
                << "with a name typed, even a blank address counts as filled in";
            return;
        }
        EXPECT_TRUE(t.janela->isVisible());
        ASSERT_EQ(respondedor.Pedidos().size(), 1);
        EXPECT_EQ(respondedor.Pedidos()[0].Texto, kEmailInvalido);
        EXPECT_EQ(respondedor.Pedidos()[0].Icone, TMsgs::IconeAviso);
        // On a refused address, focus returns to the field and all of its text is selected, ready
        // to be typed over.
        EXPECT_EQ(t.janela->focusWidget(), t.respEmail);
        EXPECT_EQ(t.respEmail->selectedText(), c.email) << "the whole address is selected";
        t.cancelar->click();
    });
    // After a refusal the window is cancelled, so the column keeps the address inserted by
    // InserirConfig.
    EXPECT_EQ(Coluna("cst_emailResponsavel"), c.aceito ? c.gravado : "rita@hotel.com");
}

// An address of spaces only counts as blank and is saved as an empty string.
INSTANTIATE_TEST_SUITE_P(TFConfSorteio, Email,
                         ::testing::Values(CasoEmail{"SemPontoDepoisDaArroba", "rita@hotel", false, ""},
                                           CasoEmail{"SemArroba", "rita.hotel.com", false, ""},
                                           CasoEmail{"SoEspacos", "   ", true, ""},
                                           CasoEmail{"Valido", "joao.silva@hotel.com.br", true,
                                                     "joao.silva@hotel.com.br"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ConfSorteio, AnEmptyIntervalIsRefusedOnceTheAddressPasses) {
    InserirConfig();
    Abrir([&](Tela& t) {
        // Both fields are wrong at once, so the test can show which check runs first.
        t.temporizador->clear();
        t.respEmail->setText("rita@hotel");
        t.ok->click();
        ASSERT_EQ(respondedor.Pedidos().size(), 1);
        EXPECT_EQ(respondedor.Pedidos()[0].Texto, kEmailInvalido) << "the address is checked first";
        t.respEmail->setText("rita@hotel.com");
        t.ok->click();
        ASSERT_EQ(respondedor.Pedidos().size(), 2);
        EXPECT_EQ(respondedor.Pedidos()[1].Texto, kSemTemporizador);
        EXPECT_EQ(t.janela->focusWidget(), t.temporizador);
        EXPECT_TRUE(t.janela->isVisible());
        t.cancelar->click();
    });
    // Both attempts were refused and the window was then cancelled, so the stored 300000 is
    // untouched.
    EXPECT_EQ(Coluna("cst_tmpatuasorteio"), "300000");
}

struct CasoResponsavel {
    const char* nome;
    const char* respNome;
    const char* respEmail;
};

void PrintTo(const CasoResponsavel& c, std::ostream* os) { *os << c.nome; }

class Responsavel : public ConfSorteio, public ::testing::WithParamInterface<CasoResponsavel> {};

// Without a complete responsible person no automatic draw runs, so the user is asked first.
TEST_P(Responsavel, IncompleteAsksAndNoKeepsTheWindowOpen) {
    const CasoResponsavel& c = GetParam();
    InserirConfig();
    Abrir([&](Tela& t) {
        t.respNome->setText(c.respNome);
        t.respEmail->setText(c.respEmail);
        // The answer is scripted before the click, because the question is asked inside the
        // click's handling.
        respondedor.Responder(TMsgs::Nao);
        t.ok->click();
        ASSERT_EQ(respondedor.Pedidos().size(), 1);
        const TPedidoMsg& pergunta = respondedor.Pedidos()[0];
        EXPECT_EQ(pergunta.Texto, kSemResponsavel);
        EXPECT_EQ(pergunta.Icone, TMsgs::IconePergunta);
        // Yes is the default button, so simply confirming the question saves the incomplete data.
        EXPECT_EQ(pergunta.BotaoPadrao, TMsgs::Sim);
        EXPECT_TRUE(t.janela->isVisible());
        EXPECT_EQ(Coluna("cst_nomeResponsavel"), "Rita") << "nothing saved on No";
        respondedor.Responder(TMsgs::Sim);
        t.ok->click();
        EXPECT_FALSE(t.janela->isVisible());
    });
    // After Yes, the incomplete name and address are saved as typed, blanks included.
    EXPECT_EQ(Coluna("cst_nomeResponsavel"), c.respNome);
    EXPECT_EQ(Coluna("cst_emailResponsavel"), c.respEmail);
}

INSTANTIATE_TEST_SUITE_P(TFConfSorteio, Responsavel,
                         ::testing::Values(CasoResponsavel{"NadaPreenchido", "", ""},
                                           CasoResponsavel{"SoONome", "Rita", ""},
                                           CasoResponsavel{"SoOEmail", "", "rita@hotel.com"}),
                         [](const auto& info) { return std::string(info.param.nome); });

enum class Causa { BancoRecusa, IniSemEscrita };

struct CasoFalha {
    const char* nome;
    Causa causa;
};

void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class Falha : public ConfSorteio, public ::testing::WithParamInterface<CasoFalha> {};

// A save that did not happen must not look like one: the user is told, the window stays
// with what was typed, the settings in force stay as stored, and trying again works.
TEST_P(Falha, AFailedSaveIsReportedAndTheWindowStaysOpen) {
    const Causa causa = GetParam().causa;
    InserirConfig();
    if (causa == Causa::BancoRecusa) {
        // A trigger that raises an exception when a row's slogan is set to "Recusado", so the save
        // of that value fails in the database.
        db.Executar("CREATE EXCEPTION e_recusa 'slogan recusado'");
        db.Executar("CREATE TRIGGER cfgsorteio_recusa FOR cfgsorteio BEFORE INSERT OR UPDATE AS "
                    "BEGIN IF (NEW.cst_slogan = 'Recusado') THEN EXCEPTION e_recusa; END");
    }
    Abrir([&](Tela& t) {
        if (causa == Causa::IniSemEscrita) {
            // Done after the window has loaded. Replacing the settings file with a directory of
            // the same name makes writing it fail, while the database stays writable.
            ASSERT_TRUE(QFile::remove(db.Ini()) && QDir().mkdir(db.Ini()));
        }
        Substituir(t.slogan, "Recusado");
        // Changes the server and the display switch too, so none of the three may leak into what
        // is in force.
        t.display->click();
        t.definir->click();
        t.ok->click();

        EXPECT_TRUE(t.janela->isVisible());
        ASSERT_EQ(respondedor.Pedidos().size(), 1);
        EXPECT_EQ(respondedor.Pedidos()[0].Texto, kFalhaSalvar);
        EXPECT_EQ(respondedor.Pedidos()[0].Icone, TMsgs::IconeAviso);
        EXPECT_EQ(t.slogan->text(), "Recusado");
        EXPECT_TRUE(t.display->isChecked());
        // In the settings-file case the database did accept the slogan, yet a separate transaction
        // still reads the old one. The failed file write must leave the row uncommitted too.
        EXPECT_EQ(Coluna("cst_slogan"), "Boa sorte");
        const TConfigSorteio& config = TConfigSorteio::GetInstance();
        EXPECT_EQ(config.slogan(), "Boa sorte");
        EXPECT_EQ(config.servidor(), "RECEPCAO2") << "this computer must not start running draws";
        EXPECT_FALSE(config.abriDisplay());
        // Only checked when the database refuses, because in the other case the file path is a
        // directory.
        if (causa == Causa::BancoRecusa) {
            EXPECT_EQ(Display(), "0");
        }

        if (causa == Causa::IniSemEscrita) {
            // Removing the directory lets the second save create the file. The "Recusado" slogan
            // is allowed here, so it is kept.
            ASSERT_TRUE(QDir().rmdir(db.Ini()));
        } else {
            Substituir(t.slogan, "Aceito");
        }
        t.ok->click();
        EXPECT_FALSE(t.janela->isVisible()) << "saved on the second try";
    });
    EXPECT_EQ(Coluna("cst_slogan"), causa == Causa::BancoRecusa ? "Aceito" : "Recusado");
    EXPECT_EQ(Coluna("cst_servidor"), TApi::NomeComputador());
    EXPECT_EQ(Display(), "1");
}

INSTANTIATE_TEST_SUITE_P(TFConfSorteio, Falha,
                         ::testing::Values(CasoFalha{"BancoRecusa", Causa::BancoRecusa},
                                           CasoFalha{"IniSemEscrita", Causa::IniSemEscrita}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ConfSorteio, ALoadErrorIsShownAndNoWindowOpens) {
    // Without the settings table, loading fails before any window can be shown.
    db.Executar("DROP TABLE cfgsorteio");
    // Should a window open after all, it is closed so that the test can end.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] {
        if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a window opened";
            janela->reject();
        }
    });
    // A zero-length single shot fires as soon as an event loop runs, which includes the loop of
    // any modal window Abrir might start.
    guarda.start(0);
    TFConfSorteio::Abrir();
    ASSERT_EQ(respondedor.Pedidos().size(), 1);
    EXPECT_EQ(respondedor.Pedidos()[0].Icone, TMsgs::IconeErro);
    EXPECT_TRUE(respondedor.Pedidos()[0].Texto.contains("CFGSORTEIO", Qt::CaseInsensitive))
        << respondedor.Pedidos()[0].Texto.toStdString();
}

} // namespace
