/*
 * Tests the date field TEditData inside a small window that also holds the label naming its week
 * day and a second field to move the focus to. The clock is pinned so that "today" is kHoje. Each
 * check is made when the focus leaves the field with a real focus reason. Refusals are read back
 * from a TRespondedorRoteiro as title, icon and text, except in one test that drives the real
 * message box through DirigirModal. The cases cover typing, SetData and SetDataInvertida in the
 * short, long and day-month formats, and the week-day label.
 */
#include "../output/DirigirModal.h"

#include "forms/TEditData.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "util/TRelogio.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QDate kHoje(2025, 6, 15); // a Sunday

// A window with the date field, a label for its week day and a second field to leave to.
class CampoData : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins the time that the code under test reads as now, so a fresh field starts on kHoje
        // and the day-month format takes its year, 2025, from here.
        TRelogio::Fixar(QDateTime(kHoje, QTime(10, 0)));
        janela = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela.get());
        campo = new TEditData(janela.get());
        semana = new QLabel(janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(campo);
        layout->addWidget(semana);
        layout->addWidget(outro);
        campo->SetLabelSemana(semana);
        janela->show();
        // Focus only moves between widgets of the active window, so the window is activated and
        // its pending events are run before any test calls setFocus.
        QApplication::setActiveWindow(janela.get());
        QCoreApplication::processEvents();
        outro->setFocus(); // the date is entered by each test, as the user would
    }
    void TearDown() override { TRelogio::Liberar(); }

    // Enters the field, types over it from the start and leaves for the other field.
    void DigitarESair(const QString& pDigitos, bool pLimparAntes = false) {
        // A tab reason makes this count as entering the field, which puts the caret at the start,
        // as EnteringPutsTheCaretAtTheStart checks. The ASSERT only returns from this helper, so a
        // failure here still lets the calling test go on.
        campo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(campo->hasFocus());
        // Clearing selects the whole mask and erases it, which leaves blanks such as "  /  /  ".
        // The caret is then put back at position 0 so the typed digits fill the field from its
        // first slot.
        if (pLimparAntes) {
            campo->selectAll();
            Tecla(campo, Qt::Key_Backspace);
            campo->setCursorPosition(0);
        }
        Digitar(campo, pDigitos);
        // Moving the focus away with a tab reason is what makes the field check its text and
        // either accept it or report an error.
        outro->setFocus(Qt::TabFocusReason);
    }

    // Joins each request as "Titulo: Texto" so that a comparison also catches a wrong title, for
    // example "Erro: Dia inválido.".
    QStringList Mensagens() const {
        QStringList textos;
        for (const TPedidoMsg& p : roteiro.Pedidos())
            textos << p.Titulo + ": " + p.Texto;
        return textos;
    }

    // Collects the message requests made during a test. The refusal test switches back to it after
    // showing the real box.
    TRespondedorRoteiro roteiro;
    std::unique_ptr<QWidget> janela;
    TEditData* campo = nullptr;
    QLabel* semana = nullptr;
    QLineEdit* outro = nullptr;
};

// A new field uses the short format, so 15 June 2025 shows as "15/06/25", reads back as "20250615"
// (yyyyMMdd) and names the week day "domingo". The 75-pixel size hint is part of what is expected.
TEST_F(CampoData, StartsShortWithTodayAndSeventyFivePixelsWide) {
    EXPECT_EQ(campo->Formato(), TFormato::tfCurta);
    EXPECT_EQ(campo->Data(), kHoje);
    EXPECT_EQ(campo->text(), QStringLiteral("15/06/25"));
    EXPECT_EQ(campo->DataInvertida(), QStringLiteral("20250615"));
    EXPECT_EQ(semana->text(), QStringLiteral("domingo"));
    EXPECT_EQ(campo->sizeHint().width(), 75);
}

struct CasoDigitado {
    const char* nome;
    QString digitos;
    bool limparAntes;
    QString mensagem; // empty when accepted
    QString texto;    // what the field shows afterwards
    QDate data;       // after an accepted date
};

// Lets gtest name each parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const CasoDigitado& c, std::ostream* os) { *os << c.nome; }

class Digitado : public CampoData, public ::testing::WithParamInterface<CasoDigitado> {};

// Accepted input must produce no request, keep the typed date and leave the focus on the other
// field. Refused input must produce exactly one error request, bring the focus back to the date
// and leave the date that was there before, kHoje.
TEST_P(Digitado, CheckedOnLeaving) {
    const CasoDigitado& c = GetParam();
    DigitarESair(c.digitos, c.limparAntes);
    EXPECT_EQ(campo->Texto(), c.texto);
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join('\n').toStdString();
        EXPECT_EQ(campo->Data(), c.data);
        EXPECT_EQ(campo->DataInvertida(),
                  c.data.isValid() ? c.data.toString("yyyyMMdd") : QStringLiteral("000000"));
        EXPECT_TRUE(outro->hasFocus());
        return;
    }
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    EXPECT_EQ(roteiro.Pedidos()[0].Titulo, QStringLiteral("Erro"));
    EXPECT_EQ(roteiro.Pedidos()[0].Icone, TMsgs::IconeErro);
    EXPECT_EQ(roteiro.Pedidos()[0].Texto, c.mensagem);
    EXPECT_TRUE(campo->hasFocus()) << "the focus must come back to the date";
    EXPECT_EQ(campo->Data(), kHoje) << "a refused text changes no date";
}

// Texts of the three refusals: a bad day, a bad month, and an incomplete or otherwise unusable
// date.
const QString kDia = QStringLiteral("Dia inválido.");
const QString kMes = QStringLiteral("Mês inválido.");
const QString kData = QStringLiteral("Data inválida.");

// A two-digit year from 00 to 35 lands in 2000–2035 and one from 36 to 99 in 1936–1999, as Ano35
// and Ano36 show. "000000" is accepted as no date at all. "1205" after clearing leaves the year
// blank and is refused with kData rather than kDia.
INSTANTIATE_TEST_SUITE_P(
    TEditData, Digitado,
    ::testing::Values(
        CasoDigitado{"Abril31", "310425", false, kDia, "31/04/25", {}},
        CasoDigitado{"Fev29AnoComum", "290223", false, kDia, "29/02/23", {}},
        CasoDigitado{"Fev29Bissexto", "290224", false, {}, "29/02/24", QDate(2024, 2, 29)},
        CasoDigitado{"Fev30", "300224", false, kDia, "30/02/24", {}},
        CasoDigitado{"Dia0", "000625", false, kDia, "00/06/25", {}},
        CasoDigitado{"Mes13", "011325", false, kMes, "01/13/25", {}},
        CasoDigitado{"SemData", "000000", false, {}, "00/00/00", QDate()},
        CasoDigitado{"SemAno", "1205", true, kData, "12/05/  ", {}},
        CasoDigitado{"Vazio", "", true, kData, "  /  /  ", {}},
        CasoDigitado{"Ano35", "010135", false, {}, "01/01/35", QDate(2035, 1, 1)},
        CasoDigitado{"Ano36", "010136", false, {}, "01/01/36", QDate(1936, 1, 1)},
        CasoDigitado{"Comum", "160625", false, {}, "16/06/25", QDate(2025, 6, 16)}),
    [](const auto& info) { return std::string(info.param.nome); });

// 16 June 2025 falls on a Monday, so the label reads "segunda-feira". Accepting "000000" empties
// the label.
TEST_F(CampoData, AcceptedDateNamesItsWeekDayAndNoDateClearsIt) {
    DigitarESair(QStringLiteral("160625"));
    EXPECT_EQ(semana->text(), QStringLiteral("segunda-feira"));
    DigitarESair(QStringLiteral("000000"));
    EXPECT_TRUE(semana->text().isEmpty());
}

TEST_F(CampoData, RefusalShowsARealErrorBoxAndKeepsTheText) {
    // With no responder set, a real QMessageBox opens. DirigirModal checks its title, icon and
    // text and presses Ok. Afterwards the responder is set back so that later requests are
    // recorded again.
    TMsgs::SetRespondedor(nullptr); // the real box, as the user sees it
    DirigirModal usuario([](QWidget* w) {
        auto* caixa = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Erro"));
        EXPECT_EQ(caixa->icon(), QMessageBox::Critical);
        EXPECT_EQ(caixa->text(), QStringLiteral("Dia inválido."));
        caixa->button(QMessageBox::Ok)->click();
    });
    DigitarESair(QStringLiteral("310425"));
    TMsgs::SetRespondedor(&roteiro);
    EXPECT_EQ(campo->text(), QStringLiteral("31/04/25"));
    // After the box closes, the window becomes active again only through queued events, so they
    // are run before the focus is checked.
    QCoreApplication::processEvents(); // activation comes back through the event queue
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

TEST_F(CampoData, EnteringPutsTheCaretAtTheStart) {
    campo->setFocus(Qt::TabFocusReason);
    // Leaves the caret at position 5 first, so that entering the field again has to move it back
    // to 0.
    campo->setCursorPosition(5);
    outro->setFocus(Qt::TabFocusReason);
    // Whatever the reason the focus arrives with, the caret goes to 0 and nothing is selected.
    for (Qt::FocusReason motivo : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason}) {
        outro->setFocus(Qt::TabFocusReason);
        campo->setFocus(motivo);
        EXPECT_EQ(campo->cursorPosition(), 0) << motivo;
        EXPECT_FALSE(campo->hasSelectedText());
    }
}

TEST_F(CampoData, SwitchingWindowsIsNoLeaving) {
    campo->setFocus(Qt::TabFocusReason);
    Digitar(campo, QStringLiteral("3104"));
    // A focus-out caused by another window becoming active is not treated as leaving the field, so
    // even a half-typed "3104" raises no request.
    QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(campo, &saida);
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
}

// For each format, SetData of 16 June 2020 is shown in that format's width. DataInvertida still
// gives the full "20200616". An invalid date shows the format's zeros and empties the label.
TEST_F(CampoData, SettingTheDateShowsItInEachFormat) {
    struct Caso {
        TFormato formato;
        QString texto;
        QString semData;
        QString invertidaSemData;
        QDate lida; // the date the field keeps
    } casos[] = {
        {TFormato::tfCurta, "16/06/20", "00/00/00", "000000", QDate(2020, 6, 16)},
        {TFormato::tfLonga, "16/06/2020", "00/00/0000", "00000000", QDate(2020, 6, 16)},
        // day and month only: the year is always the current one
        {TFormato::tfDiaMes, "16/06", "00/00", "0000", QDate(2025, 6, 16)},
    };
    for (const Caso& c : casos) {
        campo->SetFormato(c.formato);
        campo->SetData(QDate(2020, 6, 16));
        EXPECT_EQ(campo->text(), c.texto);
        EXPECT_EQ(campo->DataInvertida(), QStringLiteral("20200616"));
        EXPECT_EQ(campo->Data(), c.lida);
        EXPECT_EQ(semana->text(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.lida, "dddd"));
        campo->SetData(QDate());
        EXPECT_EQ(campo->text(), c.semData);
        EXPECT_EQ(campo->DataInvertida(), c.invertidaSemData);
        EXPECT_FALSE(campo->Data().isValid());
        EXPECT_TRUE(semana->text().isEmpty());
    }
}

// SetDataInvertida accepts six or eight digits, and DataInvertida returns the string exactly as it
// was given. "360101" becomes 1936 by the same two-digit rule as typing, while "19500101" keeps
// 1950 although the short field shows only "50". A string that is no date leaves the field without
// a valid date.
TEST_F(CampoData, DataInvertidaFillsTheField) {
    struct Caso {
        TFormato formato;
        QString invertida;
        QString texto;
        QDate data;
    } casos[] = {
        {TFormato::tfCurta, "20240229", "29/02/24", QDate(2024, 2, 29)},
        {TFormato::tfCurta, "360101", "01/01/36", QDate(1936, 1, 1)},
        {TFormato::tfCurta, "350101", "01/01/35", QDate(2035, 1, 1)},
        // a four-digit year keeps its century even where only two digits show
        {TFormato::tfCurta, "19500101", "01/01/50", QDate(1950, 1, 1)},
        {TFormato::tfCurta, "000000", "00/00/00", QDate()},
        {TFormato::tfLonga, "19500101", "01/01/1950", QDate(1950, 1, 1)},
        {TFormato::tfLonga, "00000000", "00/00/0000", QDate()},
        {TFormato::tfDiaMes, "1231", "31/12", QDate(2025, 12, 31)},
        // text that is no date leaves the field without one
        {TFormato::tfCurta, "20250231", "31/02/25", QDate()},
        {TFormato::tfCurta, "abc", "  /  /  ", QDate()},
    };
    for (const Caso& c : casos) {
        campo->SetFormato(c.formato);
        campo->SetDataInvertida(c.invertida);
        EXPECT_EQ(campo->DataInvertida(), c.invertida);
        EXPECT_EQ(campo->Texto(), c.texto) << c.invertida.toStdString();
        EXPECT_EQ(campo->Data(), c.data) << c.invertida.toStdString();
    }
}

// Calendar checks for the long and day-month formats. The field is reset to kHoje and the recorded
// requests are cleared each round, so one case's refusal does not carry into the next.
TEST_F(CampoData, LongAndDayMonthFieldsFollowTheCalendar) {
    struct Caso {
        TFormato formato;
        QString digitos;
        QString mensagem;
        QDate data;
    } casos[] = {
        {TFormato::tfLonga, "29021900", kDia, {}}, // 1900 was no leap year
        {TFormato::tfLonga, "29022000", {}, QDate(2000, 2, 29)},
        {TFormato::tfLonga, "01010000", kData, {}},
        {TFormato::tfLonga, "010125", kData, {}}, // two digits in a four-digit year
        {TFormato::tfDiaMes, "2902", kDia, {}},   // 2025 has no 29 February
        {TFormato::tfDiaMes, "3112", {}, QDate(2025, 12, 31)},
    };
    for (const Caso& c : casos) {
        campo->SetFormato(c.formato);
        campo->SetData(kHoje);
        roteiro.Limpar();
        DigitarESair(c.digitos, true);
        const QStringList mensagens = Mensagens();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.isEmpty()) << c.digitos.toStdString();
            EXPECT_EQ(campo->Data(), c.data) << c.digitos.toStdString();
        } else {
            // Compared as a whole list, so a second request or one with a title other than "Erro"
            // also fails.
            EXPECT_EQ(mensagens, QStringList{"Erro: " + c.mensagem}) << c.digitos.toStdString();
        }
    }
}

// In the long format, "00000000" clears the date and the inverted form gives eight zeros, not the
// short format's six.
TEST_F(CampoData, ClearingALongFieldClearsBothForms) {
    campo->SetFormato(TFormato::tfLonga);
    campo->SetData(kHoje);
    DigitarESair(QStringLiteral("00000000"));
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
    EXPECT_FALSE(campo->Data().isValid());
    EXPECT_EQ(campo->DataInvertida(), QStringLiteral("00000000"));
}

} // namespace
