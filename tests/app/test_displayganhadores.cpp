/*
 * Drives the lobby screen TFDisplayGanhadores on a shown window and checks what it lays out, what
 * each reload costs in statements and picture decodings, and how it answers keys, clicks and a
 * failing database. Each test fills the fixture's database, then Mostrar shows the window at a
 * chosen size and Esperar pumps the event loop until Ocioso reports nothing left to do. Only then
 * are child widgets looked up by object name. Statement counts are differences of
 * TQuery::ComandosEnviados taken around an action, so they don't depend on what ran before.
 */
#include "../output/DirigirModal.h"
#include "GanhadoresTeste.h"
#include "app/TFDisplayGanhadores.h"
#include "app/TPainelGanhador.h"
#include "app/TQuadroImagem.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"

#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <memory>

namespace {
// Header 147 and message lines 80 leave 400 pixels to the grid: two rows; 1920 is three
// columns.
const QSize kTela2x3(1920, 627);

// Adds to the GanhadoresTeste rows one prize and a message configuration, plus helpers that find
// the display's widgets by object name.
class DisplayGanhadores : public GanhadoresTeste {
protected:
    void SetUp() override {
        GanhadoresTeste::SetUp();
        // Prize 1 is the one InserirGanhador and InserirGanhadoresAnteriores give every draw, so
        // each entry has this picture unless a test moves a draw elsewhere.
        InserirPremio(1, QStringLiteral("TV 50 polegadas"), Literal(FotoPremio()));
    }
    void Configurar(const QString& pInstrucao, const QString& pSlogan,
                    const QString& pPromocao = QStringLiteral("Verão Premiado")) {
        Executar(QStringLiteral("INSERT INTO cfgsorteio (cst_codigo, cst_nomepromocao, cst_instrucao, cst_slogan) "
                                "VALUES (1, %1, %2, %3)")
                     .arg(Texto(pPromocao), Texto(pInstrucao), Texto(pSlogan)));
        // Mostrar reads this flag to skip its default row, so a test that configures first doesn't
        // get a second row with code 1.
        fConfigurado = true;
    }
    // The display as the lobby screen shows it, at a size of the test's choosing, once it
    // has loaded and decoded what it shows.
    std::unique_ptr<TFDisplayGanhadores> Mostrar(QSize pTamanho) {
        // By default the instruction and slogan are set, so the message lines take their room
        // unless a test says otherwise.
        if (!fConfigurado)
            Configurar(QStringLiteral("Passe o cupom na recepção"), QStringLiteral("Boa sorte!"));
        auto janela = std::make_unique<TFDisplayGanhadores>();
        // The size is set before show, so the first layout already happens at pTamanho.
        janela->resize(pTamanho);
        janela->show();
        Esperar(*janela);
        return janela;
    }
    // Lets the display's reloads and decoders run until it has nothing left to do.
    static void Esperar(const TFDisplayGanhadores& pJanela) {
        // Allows at most 20 seconds; each turn blocks up to 50 ms waiting for events, so the loop
        // sleeps instead of spinning.
        const QDeadlineTimer prazo(20000);
        while (!pJanela.Ocioso() && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // An ASSERT in a void helper only returns from Esperar: the calling test goes on, already
        // marked failed.
        ASSERT_TRUE(pJanela.Ocioso()) << "the display never finished loading";
    }
    // Counts the statements sent during one direct call to Atualizar. The count is read right
    // after the call returns, so work that Atualizar leaves queued is not counted.
    static quint64 ComandosDeUmaRecarga(TFDisplayGanhadores& pJanela) {
        const quint64 antes = TQuery::ComandosEnviados();
        pJanela.Atualizar();
        return TQuery::ComandosEnviados() - antes;
    }
    static const TQuadroImagem* Quadro(const QWidget* pPai, const char* pNome) {
        return Filho<TQuadroImagem>(pPai, pNome);
    }
    // Texto turns these null strings into SQL NULL, so the row has neither instruction nor slogan.
    void SemMensagens() { Configurar({}, {}); }

    // Searches at any depth by object name. When the child is absent it records a failure naming
    // it and returns null.
    template <typename T = QLabel> static T* Filho(const QWidget* pPai, const char* pNome) {
        T* filho = pPai->findChild<T*>(QLatin1StringView(pNome));
        EXPECT_NE(filho, nullptr) << pNome;
        return filho;
    }
    static QList<TPainelGanhador*> Entradas(const TFDisplayGanhadores& pJanela) {
        // Only direct children of the grid panel. The tests index them in the order shown, newest
        // first.
        return Filho<QWidget>(&pJanela, "pnlUltGanhadores")
            ->findChildren<TPainelGanhador*>(Qt::FindDirectChildrenOnly);
    }
    static QString Nome(const TPainelGanhador* pEntrada) { return Filho(pEntrada, "lblNomeGanhador")->text(); }
    static QString Titulo(const TFDisplayGanhadores& pJanela) { return Filho(&pJanela, "lblUltGan")->text(); }

    // Set once a configuration row exists for this test.
    bool fConfigurado = false;
};

// One case of the grid test: the March winners to insert, the window size, and what is expected.
// That is the column and row count, the entries shown, the inner margin of each entry and the
// grid's title.
struct CasoGrade {
    const char* nome;
    int ganhadores;
    QSize tela;
    int colunas, linhas, mostrados, margem;
    const char* titulo;
};

// The whole text shows: nothing of it falls outside its label.
testing::AssertionResult TextoInteiro(const QLabel* pRotulo) {
    // Wrapping is measured only for labels that wrap. The height of 1 << 20 lets the text grow
    // downward freely, so the full height it needs comes out.
    const int quebra = pRotulo->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QSize texto = QFontMetrics(pRotulo->font())
                            .boundingRect(QRect(0, 0, pRotulo->width(), 1 << 20), quebra, pRotulo->text())
                            .size();
    // The text fits only if both its width and its height fit the label.
    if (texto.width() <= pRotulo->width() && texto.height() <= pRotulo->height())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << pRotulo->objectName().toStdString() << " \""
                                       << pRotulo->text().toStdString() << "\" needs " << texto.width() << "x"
                                       << texto.height() << " in " << pRotulo->width() << "x" << pRotulo->height();
}

// Only visible labels with text are checked, at any depth of the window.
void TextosInteiros(const QWidget& pJanela) {
    for (const QLabel* rotulo : pJanela.findChildren<QLabel*>()) {
        if (rotulo->isVisible() && !rotulo->text().isEmpty()) {
            EXPECT_TRUE(TextoInteiro(rotulo));
        }
    }
}
} // namespace

TEST_F(DisplayGanhadores, TheGridShowsAsManyEarlierWinnersAsTheScreenHoldsNewestFirst) {
    // At 1920 wide an entry takes 640, so three columns fit, while 638 is too narrow for even one.
    // Three or four winners in two rows round up to two columns. At 1920 x 399, with 227 going to
    // header and message lines, the grid keeps 172, one pixel short of an entry's 173.
    const CasoGrade casos[] = {
        {"nine winners, only the newest six fit", 9, kTela2x3, 3, 2, 6, 25, "Últimos 6 Ganhadores"},
        {"four winners take two columns", 4, kTela2x3, 2, 2, 4, 25, "Últimos 4 Ganhadores"},
        {"three winners round the columns up", 3, kTela2x3, 2, 2, 3, 25, "Últimos 3 Ganhadores"},
        {"one winner alone gets the wide margin", 1, kTela2x3, 1, 1, 1, 75, "Último Ganhador"},
        {"narrower than one entry", 3, QSize(638, 627), 0, 0, 0, 0, "Últimos 0 Ganhadores"},
        {"lower than one entry", 3, QSize(1920, 227 + 172), 0, 0, 0, 0, "Últimos 0 Ganhadores"},
    };
    for (const CasoGrade& c : casos) {
        SCOPED_TRACE(c.nome);
        // Winner of day n is the newest, so the grid should begin with the highest day inserted.
        InserirGanhadoresDeMarco(c.ganhadores);
        const auto janela = Mostrar(c.tela);
        EXPECT_EQ(Titulo(*janela), QString::fromUtf8(c.titulo));
        const QList<TPainelGanhador*> entradas = Entradas(*janela);
        ASSERT_EQ(entradas.size(), c.mostrados);
        // Entries start 3 pixels below the grid's title.
        const int topo = Filho(janela.get(), "lblUltGan")->height() + 3;
        QSet<int> colunas, linhas;
        for (int i = 0; i < entradas.size(); ++i) {
            SCOPED_TRACE(i);
            const TPainelGanhador* e = entradas[i];
            // When nothing is shown the loop body never runs, so a case with zero columns is never
            // divided by.
            const int largura = c.tela.width() / c.colunas;
            // Entry i sits in column i % colunas and row i / colunas. With nine winners on 1920,
            // entry 4 is column 1, row 1, at x 640 and y 173 + topo, 640 wide.
            EXPECT_EQ(e->geometry(), QRect(i % c.colunas * largura, i / c.colunas * 173 + topo, largura, 173));
            // With nine winners, entry 0 is day 9 and entry 5 day 4; days 3 to 1 find no place.
            EXPECT_EQ(Nome(e), NomeDoDia(c.ganhadores - i));
            // The photo sits at the margin on the left and the prize picture at the same margin
            // from the right. The name starts right after the photo, 7 pixels further in only when
            // there is a single column.
            EXPECT_EQ(Filho<QWidget>(e, "imgFotoGanhador")->geometry(), QRect(c.margem, 28, 105, 116));
            EXPECT_EQ(Filho<QWidget>(e, "imgPremioGanhador")->x(), largura - c.margem - 105);
            EXPECT_EQ(Filho(e, "lblNomeGanhador")->x(), c.margem + 105 + (c.colunas == 1 ? 7 : 0));
            colunas << e->x();
            linhas << e->y();
        }
        // Distinct x and y values count the columns and rows actually used.
        EXPECT_EQ(colunas.size(), c.colunas);
        EXPECT_EQ(linhas.size(), c.linhas);
        // Only the draws, photos and coupons go. Prize 1 and the configuration stay for the next
        // case.
        Executar("DELETE FROM fotopes");
        Executar("DELETE FROM sorteio");
        Executar("DELETE FROM cupomsorteio");
    }
}

TEST_F(DisplayGanhadores, AnEntryShowsTheWinnerTheDrawAndThePrizeWithTheirPictures) {
    InserirCupom(1, "Ana");
    // A coupon without a name; the test expects the no-valid-coupons text in its place.
    InserirCupom(2, {});
    InserirCupom(3, "Caio");
    // Draw 1 is type 1 (Mensal) and draw 2 type 2 (Anual) in the captions below. Draw 3 has status
    // 2, cancelled.
    InserirSorteio(1, QDateTime(QDate(2024, 3, 10), QTime(9, 0)), 1, 1, 1, 1);
    InserirSorteio(2, QDateTime(QDate(2024, 3, 9), QTime(9, 0)), 1, 2, 1, 2);
    InserirSorteio(3, QDateTime(QDate(2024, 3, 8), QTime(9, 0)), 1, 3, 2);
    const auto janela = Mostrar(kTela2x3);
    const QList<TPainelGanhador*> entradas = Entradas(*janela);
    ASSERT_EQ(entradas.size(), 3);

    const TPainelGanhador* ana = entradas[0];
    EXPECT_EQ(Nome(ana), "Ana");
    EXPECT_EQ(Filho(ana, "lblSorteioGanhador")->text(), "Ganhador do Sorteio Mensal de 10/03/2024");
    EXPECT_EQ(Filho(ana, "lblPremioGanhador")->text(), QStringLiteral("Prêmio:\nTV 50 polegadas"));
    EXPECT_EQ(Filho<TQuadroImagem>(ana, "imgFotoGanhador")->Imagem().size(), Foto(1).size());
    EXPECT_EQ(Filho<TQuadroImagem>(ana, "imgPremioGanhador")->Imagem().size(), FotoPremio().size());
    const QWidget* imgPremio = Filho<QWidget>(ana, "imgPremioGanhador");
    const QLabel* premio = Filho(ana, "lblPremioGanhador");
    // The prize text ends 7 pixels left of the prize picture and shares its bottom edge.
    EXPECT_EQ(premio->geometry().right() + 1, imgPremio->x() - 7);
    EXPECT_EQ(premio->geometry().bottom(), imgPremio->geometry().bottom());
    const QLabel* nome = Filho(ana, "lblNomeGanhador");
    // The draw caption starts 3 pixels below the name.
    EXPECT_EQ(Filho(ana, "lblSorteioGanhador")->y(), nome->y() + nome->height() + 3);

    EXPECT_EQ(Nome(entradas[1]), QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS"));
    EXPECT_EQ(Filho(entradas[1], "lblSorteioGanhador")->text(), "Ganhador do Sorteio Anual de 09/03/2024");
    EXPECT_EQ(Nome(entradas[2]), "") << "a cancelled draw names nobody";

    EXPECT_EQ(Filho(janela.get(), "lblNomePromocao")->text(), QStringLiteral("Verão Premiado"));
    EXPECT_EQ(Filho(janela.get(), "lblInstrucao")->text(), QStringLiteral("Passe o cupom na recepção"));
    EXPECT_EQ(Filho(janela.get(), "lblMensagem")->text(), "Boa sorte!");
}

TEST_F(DisplayGanhadores, ALongNameStopsShortOfThePrizePicture) {
    // A hundred capital W's, far wider than the room between the photo and the prize picture.
    InserirGanhador(1, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), QString(100, u'W'));
    InserirGanhador(2, QDateTime(QDate(2024, 3, 2), QTime(9, 0)), "Bia");
    const auto janela = Mostrar(kTela2x3);
    // Index 1 is the older draw of day 1, the one with the long name.
    const TPainelGanhador* entrada = Entradas(*janela).at(1);
    const QLabel* nome = Filho(entrada, "lblNomeGanhador");
    // The name label stops 5 pixels before the prize picture.
    EXPECT_EQ(nome->x() + nome->width(), Filho<QWidget>(entrada, "imgPremioGanhador")->x() - 5);
    EXPECT_TRUE(TextoInteiro(nome)) << "the font gives way, the name is not cut";
}

TEST_F(DisplayGanhadores, OnlyTheNewestDrawDatedTodayIsTheWinnerOfTheDay) {
    struct Caso {
        const char* nome;
        QDateTime data;
        bool doDia;
    };
    const Caso casos[] = {
        {"today, just before midnight", QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)), true},
        {"today, just after midnight", QDateTime(QDate(2024, 3, 15), QTime(0, 0, 1)), true},
        {"yesterday, just before midnight", QDateTime(QDate(2024, 3, 14), QTime(23, 59, 59)), false},
    };
    // An older winner that stays in the grid in every case.
    InserirGanhador(1, QDateTime(QDate(2024, 3, 10), QTime(9, 0)), "Hospede antigo");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The same coupon 2 is inserted in each case, so the end of each case deletes its rows
        // again.
        InserirGanhador(2, c.data, "Hospede novo");
        const auto janela = Mostrar(kTela2x3);
        const QWidget* painelDia = Filho<QWidget>(janela.get(), "pnlGanhadorDia");
        EXPECT_EQ(painelDia->isVisible(), c.doDia);
        const QList<TPainelGanhador*> entradas = Entradas(*janela);
        ASSERT_FALSE(entradas.isEmpty());
        // A winner of the day leaves the grid, so the grid starts with the older guest and its
        // title counts one.
        EXPECT_EQ(Nome(entradas[0]), c.doDia ? "Hospede antigo" : "Hospede novo");
        EXPECT_EQ(Titulo(*janela), c.doDia ? "Último Ganhador" : "Últimos 2 Ganhadores");
        // The grid takes the room of a hidden winner of the day.
        EXPECT_EQ(Filho<QWidget>(janela.get(), "pnlUltGanhadores")->y(), c.doDia ? 168 : 0);
        if (c.doDia) {
            const auto* foto = Filho<TQuadroImagem>(painelDia, "imgGanDia");
            const auto* imgPremio = Filho<TQuadroImagem>(painelDia, "imgPremio");
            const QLabel* nome = Filho(painelDia, "lblNomeGanDia");
            const QLabel* desc = Filho(painelDia, "lblDescPremio");
            EXPECT_EQ(nome->text(), "Hospede novo");
            EXPECT_EQ(nome->x(), foto->x() + foto->width() + 7);
            EXPECT_EQ(foto->Imagem().size(), Foto(2).size());
            EXPECT_EQ(imgPremio->Imagem().size(), FotoPremio().size());
            // 1920 - 203 = 1717: the picture keeps its distance from the right edge, not from the
            // left.
            EXPECT_EQ(imgPremio->x(), kTela2x3.width() - 203) << "kept at its distance from the right edge";
            EXPECT_EQ(desc->text(), QStringLiteral("Prêmio:\nTV 50 polegadas"));
            EXPECT_EQ(desc->x() + desc->width(), imgPremio->x() - 7);
        }
        Executar("DELETE FROM sorteio WHERE sor_codigo = 2");
        Executar("DELETE FROM fotopes WHERE pes_codigo = 2");
        Executar("DELETE FROM cupomsorteio WHERE cps_codigo = 2");
    }
}

TEST_F(DisplayGanhadores, WithoutWinnersTheGridKeepsItsTitleAndShowsNobody) {
    // A draw of today with no winner: nothing for the day panel and nothing for the grid.
    InserirSorteio(100, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), 1, {});
    const auto janela = Mostrar(kTela2x3);
    EXPECT_FALSE(Filho<QWidget>(janela.get(), "pnlGanhadorDia")->isVisible());
    // An empty grid still names the six places kTela2x3 holds.
    EXPECT_EQ(Titulo(*janela), "Últimos 6 Ganhadores");
    EXPECT_TRUE(Entradas(*janela).isEmpty());

    // Winners that are gone from the database leave the lobby screen at the next refresh.
    InserirGanhadoresDeMarco(2);
    // Called directly, outside the event loop, so the entries are checked right after it returns.
    janela->Atualizar();
    EXPECT_EQ(Entradas(*janela).size(), 2);
    // Clearing every winning coupon leaves nothing to show at the next refresh.
    Executar("UPDATE sorteio SET cps_codgan = NULL");
    janela->Atualizar();
    EXPECT_TRUE(Entradas(*janela).isEmpty());
}

TEST_F(DisplayGanhadores, WithoutInstructionAndSloganTheMessageLinesGiveTheirRoomAway) {
    SemMensagens();
    const auto janela = Mostrar(kTela2x3);
    EXPECT_FALSE(Filho<QWidget>(janela.get(), "pnlMsg")->isVisible());
    // The header keeps its 147, and the winners panel runs down to the bottom of the 627 pixel
    // window, taking the 80 the message lines had.
    EXPECT_EQ(Filho<QWidget>(janela.get(), "pnlGanhadores")->geometry(), QRect(0, 147, 1920, 627 - 147));
    EXPECT_FALSE(Filho<QWidget>(janela.get(), "pnlPublicidade")->isVisible());
}

TEST_F(DisplayGanhadores, TheBackgroundFadesFromWhiteToYellowIn256Bands) {
    struct Caso {
        int altura;
        int y;
        QColor cor;
    };
    // At 512 high each of the 256 bands is 2 pixels, so y 0 and 1 share the first band, y 2 starts
    // the second and y 511 is in the last.
    const Caso casos[] = {
        {512, 0, QColor(255, 255, 255)},
        {512, 1, QColor(255, 255, 255)},
        {512, 2, QColor(255, 254, 254)},
        {512, 511, QColor(255, 231, 127)},
        // Bands 3 pixels high: band 219 is the last one inside the window.
        {659, 658, QColor(255, 235, 145)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.altura << " high, y " << c.y);
        const auto janela = Mostrar(QSize(300, c.altura));
        // grab renders the window as drawn; x 2 samples each band near the left edge.
        const QImage imagem = janela->grab().toImage();
        EXPECT_EQ(imagem.pixelColor(2, c.y), c.cor);
    }
}

TEST_F(DisplayGanhadores, EscClosesTheDisplayAndNoOtherKeyOrClickDoes) {
    const auto janela = Mostrar(kTela2x3);
    // Keys that must leave the display open.
    const int teclas[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_Q, Qt::Key_Backspace};
    for (int tecla : teclas)
        Tecla(janela.get(), tecla);
    // Alt+F4 is sent as a key event and must be ignored like the others.
    Tecla(janela.get(), Qt::Key_F4, Qt::AltModifier);
    const QPointF meio(janela->width() / 2.0, janela->height() / 2.0);
    // A full click and a double click in the middle of the window.
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent clique(tipo, meio, janela->mapToGlobal(meio), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(janela.get(), &clique);
    }
    EXPECT_TRUE(janela->isVisible());
    Tecla(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    // Esc closes it as accepted.
    EXPECT_EQ(janela->result(), QDialog::Accepted);
}

TEST_F(DisplayGanhadores, AbrirShowsItFullScreenAndModalUntilEsc) {
    Configurar({}, {});
    InserirGanhadoresDeMarco(1);
    bool viu = false;
    // The callback gets the modal widget. It checks that this is the display, then closes it with
    // Esc so Abrir can return.
    DirigirModal usuario([&viu](QWidget* pModal) {
        auto* display = qobject_cast<TFDisplayGanhadores*>(pModal);
        ASSERT_NE(display, nullptr);
        viu = true;
        EXPECT_EQ(TFDisplayGanhadores::Instancia(), display) << "the main window's refresh must reach it";
        EXPECT_TRUE(display->windowState() & Qt::WindowFullScreen);
        EXPECT_TRUE(display->windowFlags() & Qt::FramelessWindowHint);
        Tecla(display, Qt::Key_Escape);
    });
    TFDisplayGanhadores::Abrir();
    EXPECT_TRUE(viu);
    // Once the display is closed the instance is cleared, so later refreshes reach no window.
    EXPECT_EQ(TFDisplayGanhadores::Instancia(), nullptr);
}

TEST_F(DisplayGanhadores, AReloadCostsTheSameFewStatementsWhateverTheNumberOfWinners) {
    struct Caso {
        int ganhadores;
        int mostrados;
    };
    // 200 earlier winners, far more than the six places of kTela2x3.
    const Caso casos[] = {{0, 0}, {1, 1}, {200, 6}};
    std::optional<quint64> primeiro;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ganhadores);
        InserirGanhadoresAnteriores(c.ganhadores);
        const auto janela = Mostrar(kTela2x3);
        const quint64 comandos = ComandosDeUmaRecarga(*janela);
        // Two statements at most, and in every case the same number as with no winners at all.
        EXPECT_LE(comandos, 2u);
        if (!primeiro)
            primeiro = comandos;
        EXPECT_EQ(comandos, *primeiro) << "the cost must not grow with the winners";
        // Only a page is read, and it is the newest one.
        const QList<TPainelGanhador*> entradas = Entradas(*janela);
        ASSERT_EQ(entradas.size(), c.mostrados);
        for (int i = 0; i < entradas.size(); ++i)
            EXPECT_EQ(Nome(entradas[i]), QStringLiteral("Hospede anterior %1").arg(i + 1));
        Executar("DELETE FROM sorteio");
        Executar("DELETE FROM fotopes");
        Executar("DELETE FROM cupomsorteio");
    }
}

TEST_F(DisplayGanhadores, ResizesThatComeTogetherAreAnsweredByOneReload) {
    InserirGanhadoresDeMarco(3);
    const auto janela = Mostrar(kTela2x3);
    // The baseline cost of one reload, read before the resizes start.
    const quint64 umaRecarga = ComandosDeUmaRecarga(*janela);
    const int decodificadas = janela->ImagensDecodificadas();
    const quint64 antes = TQuery::ComandosEnviados();
    for (QSize tela : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)})
        janela->resize(tela);
    Esperar(*janela);
    // Three resizes in a row cost exactly one reload's statements.
    EXPECT_EQ(TQuery::ComandosEnviados() - antes, umaRecarga);
    EXPECT_EQ(Filho<QWidget>(janela.get(), "pnlUltGanhadores")->width(), 1920) << "laid out for the last size";
    EXPECT_EQ(Entradas(*janela).size(), 3);
    // Pictures that haven't changed are not decoded again after the resizes.
    EXPECT_EQ(janela->ImagensDecodificadas(), decodificadas) << "the pictures shown are kept";
}

TEST_F(DisplayGanhadores, EachPictureIsDecodedOnceAndAgainOnlyWhenItChanges) {
    InserirGanhadoresDeMarco(4);
    const auto janela = Mostrar(kTela2x3);
    // The single prize picture, shared by all four entries, plus four photos make 5.
    EXPECT_EQ(janela->ImagensDecodificadas(), 1 + 4) << "one prize, four photos";
    janela->Atualizar();
    Esperar(*janela);
    // A refresh with nothing changed decodes nothing new.
    EXPECT_EQ(janela->ImagensDecodificadas(), 5);

    const QImage nova = Imagem(30, 20, Qt::blue);
    // Changing the stored prize picture costs exactly one more decoding, 6, and every entry then
    // shows the new 30x20 picture.
    Executar(QStringLiteral("UPDATE premio SET pre_imagem = %1 WHERE pre_codigo = 1").arg(Literal(nova)));
    janela->Atualizar();
    Esperar(*janela);
    EXPECT_EQ(janela->ImagensDecodificadas(), 6);
    for (const TPainelGanhador* e : Entradas(*janela))
        EXPECT_EQ(Quadro(e, "imgPremioGanhador")->Imagem().size(), nova.size());
}

TEST_F(DisplayGanhadores, RefreshesWhileTheScreenIsStillLoadingAreFoldedIntoIt) {
    InserirGanhadoresDeMarco(4);
    Configurar(QStringLiteral("Passe o cupom na recepção"), QStringLiteral("Boa sorte!"));
    // Built by hand rather than through Mostrar, so the refreshes below come before any waiting.
    TFDisplayGanhadores janela;
    janela.resize(kTela2x3);
    janela.show();
    // The configuration is reached before the count starts, so whatever it reads falls before
    // antes.
    TConfigSorteio::GetInstance();
    // The timer's refreshes come before the resize's reload and before any picture is ready.
    const quint64 antes = TQuery::ComandosEnviados();
    janela.Atualizar();
    const quint64 umaRecarga = TQuery::ComandosEnviados() - antes;
    janela.Atualizar();
    Esperar(janela);
    // Two refreshes and no third reload: the reload the resize was waiting for was answered by
    // them.
    EXPECT_EQ(TQuery::ComandosEnviados() - antes, 2 * umaRecarga) << "the resize waiting was answered by them";
    // Five decodings, as after a single load: pictures already being decoded are not decoded
    // again.
    EXPECT_EQ(janela.ImagensDecodificadas(), 1 + 4) << "pictures being decoded are not decoded again";
    for (const TPainelGanhador* e : Entradas(janela))
        EXPECT_FALSE(Quadro(e, "imgFotoGanhador")->Imagem().isNull());
}

TEST_F(DisplayGanhadores, AnUndecodablePictureLeavesItsFrameEmptyAndTheRestGoesOn) {
    struct Caso {
        const char* nome;
        const char* estraga;
        const char* quadro;
    };
    // The first case moves draw 2 to prize 2, whose picture is broken. The second breaks guest 2's
    // photo.
    const Caso casos[] = {
        {"prize picture", "UPDATE sorteio SET pre_codigo = 2 WHERE sor_codigo = 2", "imgPremioGanhador"},
        {"guest's photo", "UPDATE fotopes SET fps_foto = x'00010203' WHERE pes_codigo = 2", "imgFotoGanhador"},
    };
    // Inserted once: the deletes at the end of each case leave the prizes alone.
    InserirPremio(2, "Quebrado", "x'00010203'");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        InserirGanhadoresDeMarco(3);
        Executar(QString::fromUtf8(c.estraga));
        // Collects the message requests made while it lives; the test expects none.
        TRespondedorRoteiro roteiro;
        const auto janela = Mostrar(kTela2x3);
        janela->Atualizar();
        Esperar(*janela);
        EXPECT_TRUE(roteiro.Pedidos().isEmpty()) << "no message box in the lobby";
        const QList<TPainelGanhador*> entradas = Entradas(*janela);
        ASSERT_EQ(entradas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Only the entry of the day 2 guest has a broken picture.
            const bool estragada = Nome(entradas[i]) == NomeDoDia(2);
            EXPECT_EQ(Quadro(entradas[i], c.quadro)->Imagem().isNull(), estragada);
            // A broken picture leaves the frame empty, not showing the figure used for a missing
            // photo.
            EXPECT_FALSE(Quadro(entradas[i], c.quadro)->Silhueta());
        }
        Executar("DELETE FROM sorteio");
        Executar("DELETE FROM fotopes");
        Executar("DELETE FROM cupomsorteio");
    }
}

TEST_F(DisplayGanhadores, AWinnerWithoutAPhotoGetsAFigureInItsPlace) {
    InserirGanhador(1, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "Ana");
    // Unlike InserirCupom, this writes no fotopes row, so person 2 has no photo.
    Executar("INSERT INTO cupomsorteio (cps_codigo, pes_codigo, cps_nome) VALUES (2, 2, 'Bia')");
    InserirSorteio(2, QDateTime(QDate(2024, 3, 2), QTime(9, 0)), 1, 2);
    Executar("INSERT INTO cupomsorteio (cps_codigo, pes_codigo, cps_nome) VALUES (3, 3, 'Caio')");
    // Coupon 3, also without a photo, wins today. It goes to the day panel, so the grid shows two
    // entries.
    InserirSorteio(3, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), 1, 3);
    const auto janela = Mostrar(kTela2x3);
    const QList<TPainelGanhador*> entradas = Entradas(*janela);
    ASSERT_EQ(entradas.size(), 2);
    // Bia's draw of day 2 is the newest left in the grid.
    EXPECT_EQ(Nome(entradas[0]), "Bia");
    EXPECT_TRUE(Quadro(entradas[0], "imgFotoGanhador")->Silhueta());
    EXPECT_FALSE(Quadro(entradas[1], "imgFotoGanhador")->Silhueta());
    EXPECT_FALSE(Quadro(entradas[1], "imgFotoGanhador")->Imagem().isNull());
    EXPECT_TRUE(Quadro(janela.get(), "imgGanDia")->Silhueta()) << "the winner of the day as well";
}

TEST_F(DisplayGanhadores, TheLayoutGrowsWithTheScreenAndTheGridFillsIt) {
    struct Caso {
        QSize tela;
        double escala;
        int colunas, linhas;
    };
    // 1366x768 is the designed size, and larger screens scale every designed size by width over
    // 1366. At 1920 the header's 147 becomes qRound(147 * 1.4056) = 207.
    const Caso casos[] = {
        {QSize(1366, 768), 1.0, 2, 2},
        {QSize(1920, 1080), 1920.0 / 1366, 2, 2},
        {QSize(3840, 2160), 3840.0 / 1366, 2, 2},
        // Smaller than the designed screen: the designed sizes, and the texts still whole.
        {QSize(800, 600), 1.0, 1, 1},
    };
    Configurar(QStringLiteral("Deposite seu cupom na urna da recepção e concorra"),
               QStringLiteral("Boa sorte!"), QStringLiteral("Noites Premiadas"));
    InserirGanhador(1, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), "Maria Aparecida dos Santos");
    // Twelve earlier winners, more than any case's grid holds.
    InserirGanhadoresAnteriores(12);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tela.width() << "x" << c.tela.height());
        auto px = [&c](int pPixels) { return qRound(pPixels * c.escala); };
        const auto janela = Mostrar(c.tela);
        // The window renders at exactly the screen size.
        EXPECT_EQ(janela->grab().size(), c.tela);

        EXPECT_EQ(Filho<QWidget>(janela.get(), "pnlCabecalho")->geometry(), QRect(0, 0, c.tela.width(), px(147)));
        EXPECT_EQ(Filho<QWidget>(janela.get(), "pnlMsg")->geometry(),
                  QRect(0, c.tela.height() - px(80), c.tela.width(), px(80)));
        EXPECT_EQ(Filho<QWidget>(janela.get(), "pnlGanhadorDia")->height(), px(168));
        EXPECT_EQ(Quadro(janela.get(), "imgGanDia")->size(), QSize(px(105), px(116)));

        const QWidget* area = Filho<QWidget>(janela.get(), "pnlUltGanhadores");
        const QList<TPainelGanhador*> entradas = Entradas(*janela);
        ASSERT_EQ(entradas.size(), c.colunas * c.linhas);
        QRect ocupado;
        for (const TPainelGanhador* e : entradas) {
            ocupado |= e->geometry();
            EXPECT_EQ(e->height(), px(173));
            EXPECT_EQ(Quadro(e, "imgFotoGanhador")->size(), QSize(px(105), px(116)));
            EXPECT_EQ(Quadro(e, "imgPremioGanhador")->size(), QSize(px(105), px(116)));
        }
        // The grid spans the width and leaves no room for another row below it.
        EXPECT_EQ(ocupado.left(), 0);
        // Entries share the width evenly, so fewer than colunas pixels of rounding may be left at
        // the right.
        EXPECT_GT(ocupado.right() + 1, area->width() - c.colunas);
        // Less than one more entry's height remains below the last row.
        EXPECT_LT(area->height() - (ocupado.bottom() + 1), px(173));

        const QLabel* nome = Filho(entradas[0], "lblNomeGanhador");
        // 18 points, turned into pixels at the label's vertical DPI (72 points per inch), then
        // scaled.
        EXPECT_EQ(nome->font().pixelSize(), qRound(18 * c.escala * nome->logicalDpiY() / 72.0))
            << "a name that fits keeps its full size";
        EXPECT_EQ(Filho(janela.get(), "lblNomePromocao")->text(), "Noites Premiadas");
        TextosInteiros(*janela);
    }
}

TEST_F(DisplayGanhadores, LongTextsGetSmallerInsteadOfBeingCut) {
    Configurar(QStringLiteral("Passe o cupom na recepção"), QStringLiteral("Boa sorte!"),
               QStringLiteral("Promoção de Verão Noites Premiadas do Hotel das Hortênsias"));
    InserirPremio(2, QStringLiteral("Final de semana para duas pessoas com café da manhã, jantar e passeio de "
                                    "balão sobre os vinhedos da serra gaúcha"),
                  Literal(FotoPremio()));
    InserirCupom(1, QStringLiteral("Maria Aparecida da Conceição dos Santos Albuquerque de Oliveira"));
    InserirSorteio(1, QDateTime(QDate(2024, 3, 15), QTime(9, 0)), 2, 1);
    InserirCupom(2, QStringLiteral("João Carlos Bittencourt Figueiredo de Magalhães Vasconcelos"));
    InserirSorteio(2, QDateTime(QDate(2024, 3, 14), QTime(9, 0)), 2, 2);
    const auto janela = Mostrar(QSize(1366, 768));
    // Draw 1 is today's, so it goes to the day panel; the grid holds draw 2 only.
    ASSERT_EQ(Entradas(*janela).size(), 1);
    TextosInteiros(*janela);
    const QLabel* promocao = Filho(janela.get(), "lblNomePromocao");
    // The promotion's name shrinks below 32 pixels to fit, yet stays at 16 or more.
    EXPECT_LT(promocao->font().pixelSize(), 32);
    EXPECT_GE(promocao->font().pixelSize(), 16) << "still readable";
}

TEST_F(DisplayGanhadores, ADatabaseThatFailsIsReportedOnceAndTheDisplayStaysUp) {
    InserirGanhadoresDeMarco(2);
    TRespondedorRoteiro roteiro;
    const auto janela = Mostrar(kTela2x3);
    // The module's database connection is closed under the open display.
    fDm->Modulo().BD()->Close();
    for (QSize tela : {QSize(1366, 768), QSize(1920, 1080)}) {
        janela->resize(tela);
        Esperar(*janela);
    }
    // Two resizes after the failure bring a single error message.
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    EXPECT_EQ(roteiro.Pedidos()[0].Icone, TMsgs::IconeErro);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(Entradas(*janela).size(), 2) << "the last winners shown stay on the screen";
    // A direct call to Atualizar throws instead of reporting on screen.
    EXPECT_ANY_THROW(janela->Atualizar()) << "the main window's refresh learns of it";
}
