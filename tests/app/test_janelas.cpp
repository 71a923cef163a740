// Every window of the program as the desk sees it: captions as designed, every caption,
// label and column header shown whole in the program's font, one accelerator per letter,
// Qt's own texts in Portuguese, and the first login over the main window.
#include "../forms/ConduzirJanela.h"
#include "DmTeste.h"

#include "access/TCmdUsuario.h"
#include "access/TFSenha.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFMain.h"
#include "commands/TCmdPremio.h"
#include "db/TDevolveQuery.h"
#include "db/TQuery.h"
#include "forms/TAparencia.h"
#include "forms/TFBuscar.h"
#include "forms/TFCadPremio.h"
#include "forms/TFCadSorteio.h"
#include "forms/TFCarregaImagem.h"
#include "forms/TFConfSorteio.h"
#include "forms/TFCupom.h"
#include "forms/TFCupomSorteio.h"
#include "forms/TFListaPremio.h"
#include "forms/TFListaSorteio.h"
#include "forms/TFLocalizar.h"
#include "forms/TFMenu.h"
#include "forms/TFSelCupomSorteio.h"
#include "forms/TFSelecaoSorteio.h"
#include "forms/TJanelasPremio.h"
#include "output/TFPegarValor.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "records/TImagem.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QDate kHoje(2025, 6, 10);

// Strips the mnemonic marks Qt hides and keeps escaped ampersands: "&&" is parked on the \x01
// character so that removing every single '&' cannot touch it. For example, "Salvar && &Sair"
// becomes "Salvar \x01 &Sair", then "Salvar \x01 Sair", then "Salvar & Sair". A text that already
// holds \x01 would come back with an '&' in its place.
QString Visivel(QString pTexto) {
    pTexto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    pTexto.remove(u'&');
    pTexto.replace(u'\x01', u'&');
    return pTexto;
}

// Builds the name of a failing control for the failure report, as objectName followed by the
// quoted text, so a report line can be traced to the control.
QString Nome(const QWidget* pControle, const QString& pTexto) {
    return pControle->objectName() + QStringLiteral(" \"") + pTexto + u'"';
}

// The texts of buttons and check boxes that do not fit where their style draws them.
void BotoesCortados(QWidget& pJanela, QStringList& pCortes) {
    // Only push buttons, check boxes and radio buttons are measured; other QAbstractButton kinds,
    // hidden buttons and buttons without text are skipped.
    for (QAbstractButton* botao : pJanela.findChildren<QAbstractButton*>()) {
        const bool caixa = qobject_cast<QCheckBox*>(botao) || qobject_cast<QRadioButton*>(botao);
        if (!botao->isVisibleTo(&pJanela) || botao->text().isEmpty() || (!caixa && !qobject_cast<QPushButton*>(botao)))
            continue;
        // The option is filled from the button itself so the style computes the contents rectangle
        // with the button's real state and size.
        QStyleOptionButton opcao;
        opcao.initFrom(botao);
        opcao.text = botao->text();
        const auto parte = qobject_cast<QCheckBox*>(botao)      ? QStyle::SE_CheckBoxContents
                           : qobject_cast<QRadioButton*>(botao) ? QStyle::SE_RadioButtonContents
                                                                : QStyle::SE_PushButtonContents;
        const QRect area = botao->style()->subElementRect(parte, &opcao, botao);
        const QFontMetrics metrica = botao->fontMetrics();
        // Measured without mnemonic marks, the text fails when it is wider than the contents area
        // or when one line is taller than it.
        if (metrica.horizontalAdvance(Visivel(botao->text())) > area.width() || metrica.height() > area.height())
            pCortes << Nome(botao, botao->text()) + QStringLiteral(" in %1x%2").arg(area.width()).arg(area.height());
    }
}

void RotulosCortados(QWidget& pJanela, QStringList& pCortes) {
    for (QLabel* rotulo : pJanela.findChildren<QLabel*>()) {
        // Rich text is skipped because its markup would be measured as if it were plain
        // characters.
        if (!rotulo->isVisibleTo(&pJanela) || rotulo->text().isEmpty() || rotulo->textFormat() == Qt::RichText)
            continue;
        // The contents rectangle is shrunk by the label's margin on all four sides, leaving the
        // area the text is actually drawn in.
        const QRect area = rotulo->contentsRect().adjusted(rotulo->margin(), rotulo->margin(), -rotulo->margin(),
                                                            -rotulo->margin());
        const QFontMetrics metrica = rotulo->fontMetrics();
        // The mnemonic marks are stripped only for labels with a buddy; on a label without one the
        // '&' is measured as a shown character.
        const QString texto = rotulo->buddy() ? Visivel(rotulo->text()) : rotulo->text();
        // A wrapping label fits when its text, wrapped to the area's width, is no taller than the
        // area; a single-line label must fit both the width and the height of one line.
        const bool cabe = rotulo->wordWrap()
                              ? metrica.boundingRect(area, Qt::TextWordWrap, texto).height() <= area.height()
                              : metrica.horizontalAdvance(texto) <= area.width() && metrica.height() <= area.height();
        if (!cabe)
            pCortes << Nome(rotulo, texto) + QStringLiteral(" in %1x%2").arg(area.width()).arg(area.height());
    }
    for (QGroupBox* grupo : pJanela.findChildren<QGroupBox*>()) {
        // A group box's title is checked against the box's whole width, with a fixed 16 pixels
        // added to the title's width.
        if (grupo->isVisibleTo(&pJanela) && grupo->fontMetrics().horizontalAdvance(grupo->title()) + 16 > grupo->width())
            pCortes << Nome(grupo, grupo->title());
    }
}

// Headers of every column, and the cells of the columns that do not stretch (a stretching
// column gives a long name the window's whole width, and may still cut it).
void GradesCortadas(QWidget& pJanela, QStringList& pCortes) {
    for (QTableWidget* grid : pJanela.findChildren<QTableWidget*>()) {
        if (!grid->isVisibleTo(&pJanela))
            continue;
        QHeaderView* cabecalho = grid->horizontalHeader();
        // The header allowance is twice the style's header margin, one on each side of the title.
        const int margemCabecalho = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
        const int margemCelula = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int coluna = 0; coluna < grid->columnCount(); ++coluna) {
            // Hidden columns are skipped entirely, header and cells alike.
            if (grid->isColumnHidden(coluna))
                continue;
            const QString titulo = grid->model()->headerData(coluna, Qt::Horizontal).toString();
            if (cabecalho->fontMetrics().horizontalAdvance(titulo) + margemCabecalho > cabecalho->sectionSize(coluna))
                pCortes << Nome(grid, titulo) + QStringLiteral(" header in %1").arg(cabecalho->sectionSize(coluna));
            // Stretching columns have had their header checked by now; their cells are left out,
            // as the comment above the function explains.
            if (cabecalho->sectionResizeMode(coluna) == QHeaderView::Stretch)
                continue;
            for (int linha = 0; linha < grid->rowCount(); ++linha) {
                const QTableWidgetItem* celula = grid->item(linha, coluna);
                // Cells that were never set have no item and are skipped; every other cell must
                // fit its column together with the focus frame margin.
                if (celula && grid->fontMetrics().horizontalAdvance(celula->text()) + margemCelula >
                                  grid->columnWidth(coluna))
                    pCortes << Nome(grid, celula->text()) + QStringLiteral(" in column %1").arg(titulo);
            }
        }
    }
}

// Two visible controls answering the same Alt+letter: the keyboard reaches neither.
void AceleradoresRepetidos(QWidget& pJanela, QStringList& pRepetidos) {
    QMap<QChar, QString> letras;
    for (QAbstractButton* botao : pJanela.findChildren<QAbstractButton*>()) {
        if (!botao->isVisibleTo(&pJanela))
            continue;
        // Escaped "&&" pairs are removed first so they are not taken for a mnemonic; the first
        // remaining '&' marks the letter.
        const QString texto = QString(botao->text()).replace(QStringLiteral("&&"), QString());
        const qsizetype pos = texto.indexOf(u'&');
        // No mark, or a mark as the last character, means the button has no accelerator.
        if (pos < 0 || pos + 1 >= texto.size())
            continue;
        // The letter is upper-cased, so "&Sair" and "&salvar" count as the same Alt+S.
        const QChar letra = texto.at(pos + 1).toUpper();
        if (letras.contains(letra))
            pRepetidos << letras[letra] + QStringLiteral(" / ") + botao->text();
        // The map keeps the latest button for each letter, so a third button with the same letter
        // is reported against the second, not the first.
        letras[letra] = botao->text();
    }
}

// Runs every check on one window and gathers all findings in one list, in the order buttons,
// labels and group boxes, grids, accelerators; an empty list means the window passes.
QStringList Problemas(QWidget& pJanela) {
    QStringList problemas;
    BotoesCortados(pJanela, problemas);
    RotulosCortados(pJanela, problemas);
    GradesCortadas(pJanela, problemas);
    AceleradoresRepetidos(pJanela, problemas);
    return problemas;
}

// A small hotel on 10 June 2025 with a draw of every state, coupons with their arrival, two
// prizes (one with a long name) and the supervisor at the desk, so that every control that
// shows data shows some.
class Janelas : public ::testing::Test {
protected:
    // The clock is fixed at noon of kHoje before the database is created, so the date-based
    // captions and ranges below are the same on every run.
    void SetUp() override {
        TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
        fDm.emplace();
        // User 0 is made active before any window opens.
        TCmdUsuario::GetInstance().SetUsuario(0);
        TJanelasPremio::Instalar();
        // The image window's file chooser is replaced by one that always returns an empty path, so
        // no real file dialog can block the test.
        TFCarregaImagem::SetEscolherArquivo([](QFileDialog&) { return QString(); });
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR PARA DOIS NO RESTAURANTE')");
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (2, 'TV LED 42')");
        // Each %1 takes the loop number, so coupon 2 gets code 2, date 2025-06-02, cta_codigo
        // 12342 and check-in 2025-06-02 14:35:00.
        for (int c = 1; c <= 3; ++c)
            Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, cta_codigo, "
                                    "cps_datacheckin) VALUES (%1, '2025-06-0%1', 'MARIA DA CONCEIÇÃO SOUZA', 1234%1, "
                                    "'2025-06-0%1 14:35:00')")
                         .arg(c));
        // Values in the column order of the INSERT below: code, date, month, year, sor_tipo,
        // prize, winning coupon, status, automatic flag, sor_pretirado.
        const char* const sorteios[] = {
            "(1, '2025-06-05 23:59:59', 6, 2025, 0, 1, 1, 1, 1, 1)", // run, prize collected
            "(2, '2025-06-06 23:59:59', 6, 2025, 1, 2, 2, 1, 1, 0)", // run, prize waiting
            "(3, '2025-06-07 23:59:59', 6, 2025, 2, 2, NULL, 2, 0, 0)", // cancelled
            "(4, '2025-06-08 23:59:59', 6, 2025, 0, 1, NULL, 1, 1, 0)", // run without a winner
            "(5, '2025-06-10 23:59:59', 6, 2025, 0, 1, NULL, 0, 1, 0)", // today's, to be run
        };
        for (const char* valores : sorteios)
            Executar(QStringLiteral("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, "
                                    "pre_codigo, cps_codgan, sor_status, sor_automatico, sor_pretirado) VALUES ") +
                     QString::fromUtf8(valores));
        // A settings row is needed by the windows that read the configuration; its server name
        // differs from the test machine's name.
        Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel, cst_tmpatuasorteio, "
                 "cst_servidor) VALUES (1, 'Gerência', 'gerencia@hotel.com.br', 600000, 'OUTRO-COMPUTADOR')");
    }
    // Undone in reverse order of SetUp; the cached configuration is dropped so the next test reads
    // its own settings row, and the database goes before the clock is released.
    void TearDown() override {
        TFCarregaImagem::SetEscolherArquivo({});
        TJanelasPremio::Desinstalar();
        TCmdUsuario::GetInstance().DesativaUsuario();
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }
    void Executar(const QString& pSql) { fDm->Executar(pSql); }

    // Optional so that each test builds a fresh database in SetUp and destroys it in TearDown.
    std::optional<DmTeste> fDm;
};

// What a window must look like once open: its caption and, for the fixed dialogs, the client
// size the layouts were drawn at. Runs inside the window's own event loop.
struct Esperado {
    QString titulo;
    // A default QSize() is invalid, which is how windows that size themselves skip the size check.
    QSize tamanho; // not checked when invalid
};

void Conferir(QWidget& pJanela, const Esperado& pEsperado) {
    // Pending events are processed first so layouts and styles have settled before anything is
    // measured.
    QCoreApplication::processEvents();
    // Every failure below carries the window's class name, since several windows share one test.
    SCOPED_TRACE(pJanela.metaObject()->className());
    EXPECT_EQ(pJanela.windowTitle().toStdString(), pEsperado.titulo.toStdString());
    if (pEsperado.tamanho.isValid()) {
        EXPECT_EQ(pJanela.size(), pEsperado.tamanho);
    }
    const QStringList problemas = Problemas(pJanela);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QStringLiteral("\n")).toStdString();
}

// Opens a modal window of type T the way the program does and checks it once it is up.
template <typename T> void ConferirModal(const std::function<void()>& pAbrir, const Esperado& pEsperado) {
    // The handler is registered before the window opens, gets the window of type T, checks it and
    // rejects it, which ends the dialog so that pAbrir can return.
    ConduzirJanela<T> usuario([&](T& janela) {
        Conferir(janela, pEsperado);
        janela.done(QDialog::Rejected);
    });
    pAbrir();
}

TEST_F(Janelas, TheProgramLoadsTahomaAndShowsCaptionsWithoutTheProgramName) {
    // The font check fails when the Tahoma font is not on the test machine; the message names the
    // package that provides it.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma")) << "fonts-wine is installed";
    EXPECT_EQ(QApplication::font().pointSize(), 8);
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty())
        << "Qt adds a display name to every caption: \"Login — Sorteio KVEX\"";
}

TEST_F(Janelas, MainWindow) {
    TCtrlFrontSorteio front;
    TFMain principal(front);
    principal.CarregarInfoTela();
    // The run button must be visible for its text to be measured too; draw 5, dated today, makes
    // it visible.
    ASSERT_FALSE(principal.findChild<QPushButton*>("btnRalizarSorteios")->isHidden()) << "today's draw shows it";
    // The panels keep their designed size; the database's status line is below them.
    const QLabel* banco = principal.findChild<QLabel*>("lblBanco");
    ASSERT_TRUE(banco);
    EXPECT_GE(banco->y(), 150);
    // The expected height is derived from the label: with a 16-pixel lblBanco the client area is
    // 680x168.
    Conferir(principal, {QStringLiteral("Sorteio"), QSize(680, 150 + banco->height() + 2)});
}

TEST_F(Janelas, LoginWindow) {
    // The login is checked and then accepted with user 0 set, so Abrir returns as it would after a
    // successful login.
    ConduzirJanela<TFSenha> usuario([](TFSenha& janela) {
        Conferir(janela, {QStringLiteral("Login"), QSize(245, 117)});
        TCmdUsuario::GetInstance().SetUsuario(0);
        janela.done(QDialog::Accepted);
    });
    TFSenha::Abrir();
}

TEST_F(Janelas, DrawWindows) {
    // With the clock on 10 June the list opens on the week ending today, 10 June minus 7 days, so
    // its caption reads 03/06/25 to 10/06/25.
    ConferirModal<TFListaSorteio>([] { TFListaSorteio::Abrir(); },
                                  {QStringLiteral("Sorteios - De 03/06/25 à 10/06/25"), QSize(794, 562)});
    ConferirModal<TFSelecaoSorteio>(
        [] {
            TFSelecaoSorteio selecao;
            // The selection window is prepared with the same seven days the draw list uses.
            selecao.Preparar(kHoje.addDays(-7), kHoje, -1, -1);
            selecao.Abrir();
        },
        {QStringLiteral("Seleção"), QSize(178, 152)});
    ConferirModal<TFCadSorteio>([] { TFCadSorteio::Abrir(); }, {QStringLiteral("Incluir Sorteio"), QSize(260, 234)});
    // Draw 5 is loaded through a borrowed query and reused by the edit and coupon windows; both
    // lambdas take it by reference, so it must outlive them.
    TQueryEmprestada q(Dm().GetQuery());
    TSorteio sorteio(5, q.get());
    sorteio.Carregar();
    ConferirModal<TFCadSorteio>([&] { TFCadSorteio::Abrir(sorteio, TFCadSorteio::fcEditar); },
                                {QStringLiteral("Editar Sorteio"), QSize(260, 234)});
    ConferirModal<TFCupom>([&] { TFCupom::Abrir(sorteio); }, {QStringLiteral("Cupom"), QSize(322, 236)});
}

TEST_F(Janelas, PrizeWindows) {
    ConferirModal<TFListaPremio>([] { TFListaPremio::Abrir(); }, {QStringLiteral("Prêmios"), QSize(794, 562)});
    ConferirModal<TFCadPremio>([] { TFCadPremio::Abrir(); }, {QStringLiteral("Incluir Prêmio"), QSize(342, 266)});
    ConferirModal<TFCarregaImagem>(
        [] {
            TImagem imagem;
            // An empty image is opened; the file chooser set in SetUp returns no path, so nothing
            // is loaded.
            TFCarregaImagem::Abrir(imagem, true);
        },
        {QStringLiteral("Imagem"), QSize(472, 416)});
    // The search window is reached through the prize command, the way the program opens it.
    ConferirModal<TFLocalizar>([] { TCmdPremio().LocalizarPremio(); }, {QStringLiteral("Localizar"), QSize(743, 419)});
}

TEST_F(Janelas, CouponWindows) {
    ConferirModal<TFCupomSorteio>([] { TFCupomSorteio::Abrir(); }, {QStringLiteral("Cupons"), QSize(794, 562)});
    ConferirModal<TFSelCupomSorteio>(
        [] {
            TFSelCupomSorteio selecao;
            selecao.Abrir();
        },
        {QStringLiteral("Seleção"), QSize(291, 252)});
}

TEST_F(Janelas, SmallWindowsAndMessages) {
    ConferirModal<TFConfSorteio>([] { TFConfSorteio::Abrir(); },
                                 {QStringLiteral("Configuração Sorteio"), QSize(386, 468)});
    ConferirModal<TFMenu>(
        [] { TFMenu::AbrirMenu(QStringLiteral("Cadastro"), {QStringLiteral("&Sorteios"), QStringLiteral("&Prêmios")}, 139, 0); },
        {QStringLiteral("Cadastro"), QSize()});
    // A two-by-two table gives the search window a grid to search.
    QTableWidget grade(2, 2);
    ConferirModal<TFBuscar>([&] { TFBuscar::Abrir(&grade); }, {QStringLiteral("Buscar"), QSize(289, 88)});
    ConferirModal<TFPegarValor>(
        [] {
            QVariant valor;
            // The value dialog sizes itself to its prompt, so only its caption is checked.
            TMsgs::PegarValor(QStringLiteral("Reimprimir Cupom"),
                              QStringLiteral("Informe o número do cupom que deseja reimprimir."), valor, true);
        },
        {QStringLiteral("Reimprimir Cupom"), QSize()});
}

// Qt's own buttons speak Portuguese, and the message box keeps the caption it was given.
TEST_F(Janelas, MessageBoxesAnswerSimAndNao) {
    ConduzirJanela<QMessageBox> usuario([](QMessageBox& caixa) {
        EXPECT_EQ(caixa.windowTitle(), QStringLiteral("Confirmação!"));
        EXPECT_EQ(Visivel(caixa.button(QMessageBox::Yes)->text()), QStringLiteral("Sim"));
        EXPECT_EQ(Visivel(caixa.button(QMessageBox::No)->text()), QStringLiteral("Não"));
        // The full check list runs on the message box too, so its translated buttons must fit and
        // must not share an accelerator.
        EXPECT_TRUE(Problemas(caixa).isEmpty()) << Problemas(caixa).join(QStringLiteral("\n")).toStdString();
        // Clicking Não must make Confirma return false, which the line below checks.
        caixa.button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(TMsgs::Confirma(QStringLiteral("Deseja imprimir os cupons?")));
}

// The first login of the session comes up over the main window, which sits in the middle
// of the screen, as every later login does.
TEST_F(Janelas, FirstLoginIsCentredOnTheMainWindow) {
    TCtrlFrontSorteio front;
    TFMain principal(front);
    // The screen's available geometry excludes panels and taskbars, so it is the area the window
    // should be centred in.
    const QRect tela = principal.screen()->availableGeometry();
    bool abriu = false;
    ConduzirJanela<TFSenha> usuario([&](TFSenha& login) {
        abriu = true;
        // The login is compared with the main window's client geometry, while the main window
        // itself is compared through its frame geometry.
        const QPoint centro = principal.geometry().center();
        // Each centre may be off by up to 2 pixels.
        EXPECT_NEAR(principal.frameGeometry().center().x(), tela.center().x(), 2);
        EXPECT_NEAR(principal.frameGeometry().center().y(), tela.center().y(), 2);
        EXPECT_NEAR(login.geometry().center().x(), centro.x(), 2);
        EXPECT_NEAR(login.geometry().center().y(), centro.y(), 2);
        TCmdUsuario::GetInstance().SetUsuario(0);
        login.done(QDialog::Accepted);
    });
    principal.show();
    // Showing the main window brings up the login through the event loop, so events are processed
    // for at most 100 rounds or until the handler has run.
    for (int volta = 0; volta < 100 && !abriu; ++volta)
        QCoreApplication::processEvents();
    EXPECT_TRUE(abriu);
    // Hidden again so no shown window is left behind for the tests that follow.
    principal.hide();
}

} // namespace
