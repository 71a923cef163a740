/*
 * Tests TFuncao in three groups. VerificarDataHora runs with the clock pinned and a
 * TRespondedorRoteiro recording each message box it would show; the cases pin its return codes to
 * 0 for valid, 1 for the start date, 2 for the end date, 3 for the start time and 4 for the end
 * time. ForcarFoco is checked on a real window holding two line edits. HabilitaAcoes is checked on
 * a list of actions that includes a null slot.
 */
#include "output/TFuncao.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// --- VerificarDataHora, at a fixed moment ---------------------------------------------

const QDate kHoje(2025, 6, 15);
// With 700 ms past the second, a start of "14:30:00" must still count as now, as the
// HoraInicioAgora case checks.
const QDateTime kAgora(kHoje, QTime(14, 30, 0, 700)); // mid-second: times compare to the second

struct CasoPeriodo {
    const char* nome;
    int diaIni; // days from today
    int diaFim;
    QString horaIni;
    QString horaFim;
    // true for a reservation, whose start must not be before today; false for a period, whose
    // start must not be after today.
    bool res;
    // Allows an end date before today: FimJaPassou gives 2 without it and FimPassadoPermitido
    // gives 0 with it.
    bool fimPassado;
    int esperado;
    QString mensagem; // empty: no message at all
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const CasoPeriodo& c, std::ostream* os) { *os << c.nome; }

class VerificarDataHora : public ::testing::TestWithParam<CasoPeriodo> {
protected:
    void SetUp() override { TRelogio::Fixar(kAgora); }
    void TearDown() override { TRelogio::Liberar(); }
    // Collects the message boxes asked for, so each test can count them and read their text, title
    // and icon.
    TRespondedorRoteiro roteiro;
};

TEST_P(VerificarDataHora, AnswersTheFirstProblemAndShowsItOnce) {
    const CasoPeriodo& c = GetParam();
    EXPECT_EQ(TFuncao::VerificarDataHora(kHoje.addDays(c.diaIni), kHoje.addDays(c.diaFim),
                                         c.horaIni, c.horaFim, c.res, c.fimPassado),
              c.esperado);
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(roteiro.Pedidos().isEmpty());
        return;
    }
    // Exactly one message, even when several rules are broken.
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    EXPECT_EQ(roteiro.Pedidos()[0].Texto, c.mensagem);
    EXPECT_EQ(roteiro.Pedidos()[0].Titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(roteiro.Pedidos()[0].Icone, TMsgs::IconeErro);
}

const QString kIniMenor = QStringLiteral("Data de início deve ser menor ou igual a data atual");
const QString kIniMaior = QStringLiteral("Data de início deve ser maior ou igual a data atual");
const QString kFimIni = QStringLiteral("Data de fim deve ser maior ou igual a data de inicio");
const QString kFimHoje = QStringLiteral("Data de fim deve ser maior ou igual a data atual");
const QString kHoraMenor = QStringLiteral("Hora de início deve ser menor ou igual a hora atual");
const QString kHoraMaior = QStringLiteral("Hora de início deve ser maior ou igual a hora atual");
const QString kHoraFim = QStringLiteral("Hora de fim deve ser maior ou igual a hora de início");

INSTANTIATE_TEST_SUITE_P(
    TFuncao, VerificarDataHora,
    ::testing::Values(
        CasoPeriodo{"PassadoOk", -3, 0, "00:00", "00:00", false, true, 0, {}},
        CasoPeriodo{"PassadoComecaAmanha", 1, 2, "00:00", "00:00", false, false, 1, kIniMenor},
        CasoPeriodo{"ReservaComecouOntem", -1, 2, "10:00", "10:00", true, false, 1, kIniMaior},
        CasoPeriodo{"FimAntesDoInicio", -1, -2, "00:00", "00:00", false, true, 2, kFimIni},
        // both start and end are wrong: only the first is reported
        CasoPeriodo{"InicioEFimErrados", 2, 1, "00:00", "00:00", false, false, 1, kIniMenor},
        CasoPeriodo{"FimJaPassou", -10, -1, "00:00", "00:00", false, false, 2, kFimHoje},
        CasoPeriodo{"FimPassadoPermitido", -10, -1, "00:00", "00:00", false, true, 0, {}},
        CasoPeriodo{"HoraInicioFutura", 0, 0, "14:30:01", "23:00:00", false, false, 3, kHoraMenor},
        CasoPeriodo{"HoraInicioAgora", 0, 0, "14:30:00", "23:00:00", false, false, 0, {}},
        CasoPeriodo{"HoraInicioSemSegundos", 0, 0, "14:30", "23:00", false, false, 0, {}},
        // a reservation's "14:29" means up to 14:29:59, already gone at 14:30
        CasoPeriodo{"ReservaHoraPassada", 0, 1, "14:29", "00:00", true, false, 3, kHoraMaior},
        CasoPeriodo{"ReservaMesmoMinuto", 0, 1, "14:30", "00:00", true, false, 0, {}},
        CasoPeriodo{"ReservaNoSegundoAtual", 0, 1, "14:30:00", "00:00", true, false, 0, {}},
        CasoPeriodo{"HoraFimAntesDoInicio", -1, -1, "10:00", "09:59", false, true, 4, kHoraFim},
        CasoPeriodo{"HoraFimIgual", -1, -1, "10:00", "10:00:00", false, true, 0, {}},
        CasoPeriodo{"HoraFimOutroDia", -1, 0, "10:00", "09:59", false, true, 0, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

class VerificarDataHoraRelogio : public ::testing::Test {
protected:
    void TearDown() override { TRelogio::Liberar(); }
    TRespondedorRoteiro roteiro;
};

TEST_F(VerificarDataHoraRelogio, TodayFromMidnightIsAcceptedEvenInItsFirstSecond) {
    // Covers midnight, half a second past it, one second past it and the last second of the day.
    for (QTime agora : {QTime(0, 0, 0), QTime(0, 0, 0, 500), QTime(0, 0, 1), QTime(23, 59, 59)}) {
        TRelogio::Fixar(QDateTime(kHoje, agora));
        EXPECT_EQ(TFuncao::VerificarDataHora(kHoje, kHoje, QStringLiteral("00:00"),
                                             QStringLiteral("00:00"), false, true),
                  0)
            << agora.toString("hh:mm:ss.zzz").toStdString();
    }
    // No message box is requested for any of the four moments.
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
}

// A malformed time throws EConversao only when a rule actually reads it; the trailing comments of
// the cases say which rule that is.
TEST_F(VerificarDataHoraRelogio, TimesThatAreNoTimesThrowOnlyWhenRead) {
    TRelogio::Fixar(kAgora);
    struct Caso {
        int diaIni, diaFim;
        QString ini, fim;
        bool lanca;
    } casos[] = {
        {0, 1, "ab:cd", "00:00", true},   // today: the start time is read
        {0, 1, "25:00", "00:00", true},
        {-2, -1, "ab:cd", "xx", false},   // neither day rule reads them
        {-1, -1, "10:00", "xx", true},    // same day: the end time is read
        {-1, -1, "", "10:00", true},
    };
    for (const Caso& c : casos) {
        auto chamar = [&] {
            return TFuncao::VerificarDataHora(kHoje.addDays(c.diaIni), kHoje.addDays(c.diaFim), c.ini,
                                              c.fim, false, true);
        };
        if (c.lanca)
            EXPECT_THROW(chamar(), EConversao) << c.ini.toStdString() << " " << c.fim.toStdString();
        else
            EXPECT_EQ(chamar(), 0);
    }
}

// --- Focus and actions ----------------------------------------------------------------

class JanelaComCampos : public ::testing::Test {
protected:
    void SetUp() override {
        janela = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela.get());
        primeiro = new QLineEdit(janela.get());
        segundo = new QLineEdit(janela.get());
        layout->addWidget(primeiro);
        layout->addWidget(segundo);
        janela->show();
        // Activation and the processEvents call come before setFocus, so the focus lands in an
        // active window.
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        QCoreApplication::processEvents();
        primeiro->setFocus();
    }
    std::unique_ptr<QWidget> janela;
    QLineEdit* primeiro = nullptr;
    QLineEdit* segundo = nullptr;
};

TEST_F(JanelaComCampos, ForcarFocoMovesTheKeyboardToTheControl) {
    ASSERT_EQ(QApplication::activeWindow(), janela.get());
    ASSERT_TRUE(primeiro->hasFocus());
    TFuncao::ForcarFoco(segundo, janela.get());
    EXPECT_TRUE(segundo->hasFocus());
    TFuncao::ForcarFoco(primeiro);
    EXPECT_TRUE(primeiro->hasFocus());
}

TEST_F(JanelaComCampos, ForcarFocoBringsAnotherWindowForward) {
    QWidget outra;
    QLineEdit campoOutra(&outra);
    outra.show();
    outra.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &outra);
    TFuncao::ForcarFoco(segundo);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), janela.get());
    EXPECT_TRUE(segundo->hasFocus());
}

TEST_F(JanelaComCampos, ForcarFocoLeavesHiddenOrDisabledControlsAlone) {
    segundo->setEnabled(false);
    TFuncao::ForcarFoco(segundo);
    EXPECT_TRUE(primeiro->hasFocus());
    segundo->setEnabled(true);
    segundo->hide();
    TFuncao::ForcarFoco(segundo);
    EXPECT_TRUE(primeiro->hasFocus());
    TFuncao::ForcarFoco(nullptr);
    EXPECT_TRUE(primeiro->hasFocus());
}

// Given a window and no control, the focus of the first field is cleared.
TEST_F(JanelaComCampos, FormFirstForgetsItsFocusEvenWhenNoControlIsGiven) {
    TFuncao::ForcarFoco(nullptr, janela.get());
    EXPECT_FALSE(primeiro->hasFocus());
}

TEST(HabilitaAcoes, SetsEveryActionOfTheListAndSkipsEmptySlots) {
    QAction a, b, fora;
    const QList<QAction*> acoes{&a, nullptr, &b};
    // The null slot is skipped without a crash, and fora, which is not in the list, stays enabled.
    TFuncao::HabilitaAcoes(acoes, false);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(fora.isEnabled());
    TFuncao::HabilitaAcoes(acoes, &a, true);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());
}

} // namespace
