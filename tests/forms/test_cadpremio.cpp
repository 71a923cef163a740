/*
 * Tests for the prize dialog, TFCadPremio, and the picture dialog, TFCarregaImagem, that it opens.
 * Each ConduzirJanela plays the user's steps on a window of its type once that window shows, and
 * the result of the static Abrir is then checked against the database, the TImagem passed in and
 * the messages that TRespondedorRoteiro records. The fixture fixes the clock and the logged-in
 * user. It also swaps the picture dialog's file chooser for a lambda that returns `arquivo`, so a
 * test picks the file by setting that member before the picture dialog opens. TearDown puts the
 * real chooser and the global clock and user back for the next test.
 */
#include "../output/DirigirModal.h" // Digitar, Tecla
#include "ConduzirJanela.h"
#include "DmTeste.h"
#include "PastaTeste.h"
#include "PremioTeste.h"

#include "access/TCmdUsuario.h"
#include "forms/TFCadPremio.h"
#include "forms/TFCarregaImagem.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "util/TRelogio.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QDate kHoje(2025, 6, 10);

// Prize 1 with a 30 by 20 picture, prize 2 used by a draw; user 5 is logged in. The file
// chooser of the picture dialog answers with `arquivo` and notes whether the dialog was
// opened to register a prize.
class CadPremio : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(kHoje, QTime(9, 0)));
        TCmdUsuario::GetInstance().SetUsuario(5);
        // With the generator at 10, the prize that Incluir stores gets code 11, the code the
        // include test reads back.
        db.Executar("SET GENERATOR GEN_PREMIO TO 10");
        GravarPremio(1, "TV LED 42", true);
        GravarPremio(2, "BICICLETA", false);
        db.Executar("INSERT INTO sorteio (sor_codigo, pre_codigo, sor_status) VALUES (1, 2, 0)");
        // The 16 by 24 picture the chooser can return; its size tells it apart from prize 1's 30
        // by 20.
        Figura(16, 24).imagem.save(pasta.Arquivo("nova.png"), "PNG");
        // A file with a picture's extension but text inside, for the unreadable-file test.
        ruim = pasta.Escrever("ruim.png", "isto não é uma imagem");
        TFCarregaImagem::SetEscolherArquivo([this](QFileDialog& pDialogo) {
            // PesquisarImagem is read from the picture dialog that owns the file dialog, so the
            // tests can check which mode the prize dialog opened it in.
            if (auto* janela = qobject_cast<TFCarregaImagem*>(pDialogo.parent()))
                paraIncluir << janela->PesquisarImagem();
            // An empty `arquivo` stands for the user choosing no file.
            return arquivo;
        });
    }
    void TearDown() override {
        // An empty function brings the real QFileDialog back, as the real-dialog test does at its
        // start.
        TFCarregaImagem::SetEscolherArquivo({});
        TCmdUsuario::GetInstance().DesativaUsuario();
        TRelogio::Liberar();
    }

public: // the steps of the tables below play the user through these
    QString Nova() const { return pasta.Arquivo("nova.png"); }
    static QLineEdit* Descricao(QWidget& d) { return d.findChild<QLineEdit*>("edtDescricao"); }
    static void Clicar(QWidget& d, const char* pNome) { d.findChild<QPushButton*>(pNome)->click(); }
    // "Alterar" in the prize dialog, then pPasso in the picture dialog that opens.
    void Alterar(QWidget& d, std::function<void(TFCarregaImagem&)> pPasso) {
        // The driver is built before the click so that it is already waiting when the picture
        // dialog opens. It lives only until Alterar returns.
        ConduzirJanela<TFCarregaImagem> imagem(std::move(pPasso));
        Clicar(d, "btAlterarImagem");
    }
    // Joins the title and text of each message shown, so one list comparison checks both.
    QStringList Avisos() const {
        QStringList textos;
        for (const TPedidoMsg& p : msgs.Pedidos())
            textos << p.Titulo + " | " + p.Texto;
        return textos;
    }

    DmTeste db;
    PastaTeste pasta;
    TRespondedorRoteiro msgs;
    QString arquivo;
    QString ruim;
    QList<bool> paraIncluir;
};

TEST_F(CadPremio, IncludeStoresTheDescriptionInCapitalsThePictureAndTheActiveUser) {
    arquivo = Nova();
    ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) {
        EXPECT_EQ(d.windowTitle(), "Incluir Prêmio");
        EXPECT_EQ(d.findChild<QLabel*>("lblNumCodigo")->text(), "");
        Digitar(Descricao(d), "bicicleta aro 26");
        EXPECT_EQ(Descricao(d)->text(), "BICICLETA ARO 26");
        // Clicking Alterar opens the picture dialog. With `arquivo` set, that dialog loads
        // nova.png and Ok hands the picture back.
        Alterar(d, [](TFCarregaImagem& j) { Clicar(j, "btnOk"); });
        EXPECT_EQ(d.Imagem().imagem.size(), QSize(16, 24));
        Clicar(d, "bntOK");
    });
    EXPECT_TRUE(TFCadPremio::Abrir());
    // One entry: the picture dialog was opened once and told it was for a new prize.
    EXPECT_EQ(paraIncluir, QList<bool>{true});
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
    const auto novo = LerPremio(11);
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->descricao, "BICICLETA ARO 26");
    EXPECT_EQ(novo->usuario, 5);
    // The stored date is the one fixed by TRelogio::Fixar in SetUp.
    EXPECT_EQ(novo->data, kHoje);
    EXPECT_TRUE(MesmaFigura(novo->imagem, Figura(16, 24).imagem));
}

TEST_F(CadPremio, BlankDescriptionIsRefusedWhenIncludingOrEditing) {
    struct Caso {
        int funcao;
        QString texto;
    };
    for (const Caso& c : {Caso{TFCadPremio::Incluir, ""}, Caso{TFCadPremio::Incluir, "   "},
                          Caso{TFCadPremio::Editar, "  "}}) {
        SCOPED_TRACE(QString("mode %1, '%2'").arg(c.funcao).arg(c.texto).toStdString());
        // Cleared each round so the list holds only this round's single warning.
        msgs.Limpar();
        TQueryEmprestada q(Dm().GetQuery());
        TPremio premio(1, q.get());
        premio.Carregar();
        ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) {
            Descricao(d)->setText(c.texto);
            Clicar(d, "bntOK");
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            // After the warning the focus goes back to the description, ready for typing.
            EXPECT_EQ(d.focusWidget(), Descricao(d));
            Clicar(d, "bntCancelar");
        });
        // Including opens with no prize; the other modes take the loaded prize and the mode.
        EXPECT_FALSE(c.funcao == TFCadPremio::Incluir ? TFCadPremio::Abrir() : TFCadPremio::Abrir(premio, c.funcao));
        EXPECT_EQ(Avisos(), QStringList{"Atenção! | Preencha a descrição para salvar o registro."});
    }
    // No round wrote anything: the count is still the two prizes from SetUp, and prize 1 keeps its
    // description.
    EXPECT_EQ(QuantosPremios(), 2);
    EXPECT_EQ(LerPremio(1)->descricao, "TV LED 42");
}

// What the picture buttons of the edit dialog leave stored, with the description changed.
struct CasoFigura {
    const char* nome;
    std::function<void(CadPremio&, TFCadPremio&)> passos;
    bool esperaNula;
    QSize esperado; // 0 by 0: no picture
};

// Gives gtest the case's name to print in place of the raw bytes of the struct.
void PrintTo(const CasoFigura& c, std::ostream* os) { *os << c.nome; }

class EditarFigura : public CadPremio, public ::testing::WithParamInterface<CasoFigura> {};

void EscolherNova(CadPremio& t, TFCadPremio& d) {
    t.arquivo = t.Nova();
    t.Alterar(d, [](TFCarregaImagem& j) { CadPremio::Clicar(j, "btnOk"); });
}

TEST_P(EditarFigura, StoresWhatTheUserLeftInTheDialog) {
    TQueryEmprestada q(Dm().GetQuery());
    TPremio premio(1, q.get());
    premio.Carregar();
    ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) {
        EXPECT_EQ(d.windowTitle(), "Editar Prêmio");
        EXPECT_EQ(d.findChild<QLabel*>("lblNumCodigo")->text(), "1");
        EXPECT_EQ(Descricao(d)->text(), "TV LED 42");
        EXPECT_EQ(d.Imagem().imagem.size(), QSize(30, 20));
        Descricao(d)->setText("TV LED 50");
        // The case's steps run between changing the description and pressing OK, so every case
        // also stores "TV LED 50".
        GetParam().passos(*this, d);
        Clicar(d, "bntOK");
    });
    EXPECT_TRUE(TFCadPremio::Abrir(premio, TFCadPremio::Editar));
    const auto gravado = LerPremio(1);
    ASSERT_TRUE(gravado);
    EXPECT_EQ(gravado->descricao, "TV LED 50");
    EXPECT_EQ(gravado->usuario, 2) << "who registered it stays";
    EXPECT_EQ(gravado->imagemNula, GetParam().esperaNula);
    EXPECT_EQ(gravado->imagem.size(), GetParam().esperado);
    // When a case opens no picture dialog the list is empty and this loop checks nothing.
    for (bool incluir : paraIncluir)
        EXPECT_FALSE(incluir) << "the picture dialog is told it is not a new prize";
}

INSTANTIATE_TEST_SUITE_P(
    CadPremio, EditarFigura,
    ::testing::Values(
        CasoFigura{"SemMexer", [](CadPremio&, TFCadPremio&) {}, false, QSize(30, 20)},
        CasoFigura{"NovaFigura", EscolherNova, false, QSize(16, 24)},
        CasoFigura{"Remover", [](CadPremio&, TFCadPremio& d) { CadPremio::Clicar(d, "btnRemoverImagem"); }, true,
                   QSize(0, 0)},
        // A picture chosen after removing is the one kept.
        CasoFigura{"RemoverDepoisAlterar",
                   [](CadPremio& t, TFCadPremio& d) {
                       CadPremio::Clicar(d, "btnRemoverImagem");
                       EscolherNova(t, d);
                   },
                   false, QSize(16, 24)},
        CasoFigura{"AlterarCancelado",
                   [](CadPremio& t, TFCadPremio& d) {
                       // Cancelling the picture dialog keeps the prize's 30 by 20 picture.
                       t.Alterar(d, [](TFCarregaImagem& j) { CadPremio::Clicar(j, "btnCancelar"); });
                   },
                   false, QSize(30, 20)},
        CasoFigura{"AlterarLimpar",
                   [](CadPremio& t, TFCadPremio& d) {
                       t.Alterar(d, [](TFCarregaImagem& j) {
                           // Limpar then Ok in the picture dialog stores a null picture, the same
                           // as the remove button.
                           CadPremio::Clicar(j, "btnLimpar");
                           CadPremio::Clicar(j, "btnOk");
                       });
                   },
                   true, QSize(0, 0)}),
    [](const auto& info) { return std::string(info.param.nome); });

// View and delete show the prize read-only and take "O&k" whatever the description says.
TEST_F(CadPremio, ViewAndDeleteAreReadOnlyAndSkipTheDescriptionCheck) {
    struct Caso {
        int funcao;
        const char* titulo;
        bool ficaGravado;
    };
    for (const Caso& c : {Caso{TFCadPremio::Visualizar, "Visualizar Prêmio", true},
                          Caso{TFCadPremio::Excluir, "Excluir Prêmio", false}}) {
        SCOPED_TRACE(c.titulo);
        TQueryEmprestada q(Dm().GetQuery());
        TPremio premio(1, q.get());
        premio.Carregar();
        ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) {
            EXPECT_EQ(d.windowTitle(), c.titulo);
            EXPECT_EQ(Descricao(d)->text(), "TV LED 42");
            // Every editing part of the dialog is disabled in these two modes.
            for (const char* nome : {"pmlDados", "grpFoto", "btAlterarImagem", "btnRemoverImagem"})
                EXPECT_FALSE(d.findChild<QWidget*>(nome)->isEnabled()) << nome;
            // Blanking the field shows that OK does not check the description here: Visualizar
            // keeps the prize and Excluir deletes it.
            Descricao(d)->setText("");
            Clicar(d, "bntOK");
        });
        EXPECT_TRUE(TFCadPremio::Abrir(premio, c.funcao));
        EXPECT_EQ(LerPremio(1).has_value(), c.ficaGravado);
    }
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
}

TEST_F(CadPremio, DeletingAPrizeInUseWarnsAndKeepsIt) {
    TQueryEmprestada q(Dm().GetQuery());
    TPremio premio(2, q.get());
    premio.Carregar();
    // Prize 2 is the prize of draw 1, inserted in SetUp.
    ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) { Clicar(d, "bntOK"); });
    // Abrir still returns true because OK was pressed, even though the delete was refused.
    EXPECT_TRUE(TFCadPremio::Abrir(premio, TFCadPremio::Excluir)) << "the dialog closes after the command";
    EXPECT_EQ(Avisos(), QStringList{"Atenção! | Não foi possível excluir o prêmio. Ele é usado pelo sorteio 1."});
    EXPECT_TRUE(LerPremio(2));
}

TEST_F(CadPremio, CancelAndEscChangeNothing) {
    for (bool esc : {false, true}) {
        TQueryEmprestada q(Dm().GetQuery());
        TPremio premio(1, q.get());
        premio.Carregar();
        ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) {
            Descricao(d)->setText("OUTRO");
            // The removed picture is also discarded, as the check on imagemNula below shows.
            Clicar(d, "btnRemoverImagem");
            if (esc)
                Tecla(Descricao(d), Qt::Key_Escape);
            else
                Clicar(d, "bntCancelar");
        });
        EXPECT_FALSE(TFCadPremio::Abrir(premio, TFCadPremio::Editar));
        EXPECT_EQ(LerPremio(1)->descricao, "TV LED 42");
        EXPECT_FALSE(LerPremio(1)->imagemNula);
    }
}

// With nobody logged in there is no user to stamp: the error is shown, never thrown out
// of the click, and the dialog stays open with nothing written.
TEST_F(CadPremio, IncludeWithNobodyLoggedInShowsTheError) {
    TCmdUsuario::GetInstance().DesativaUsuario();
    ConduzirJanela<TFCadPremio> usuario([&](TFCadPremio& d) {
        Digitar(Descricao(d), "TOALHA");
        Clicar(d, "bntOK");
        EXPECT_TRUE(d.isVisible());
        Clicar(d, "bntCancelar");
    });
    EXPECT_FALSE(TFCadPremio::Abrir());
    ASSERT_EQ(msgs.Pedidos().size(), 1);
    // Shown with the error icon, not as a plain warning.
    EXPECT_EQ(msgs.Pedidos()[0].Icone, TMsgs::IconeErro);
    EXPECT_EQ(QuantosPremios(), 2);
}

// The real file dialog, opened as soon as the picture dialog shows.
TEST_F(CadPremio, PictureDialogOpensTheImageFileDialogAtOnce) {
    // Drops the stub so the real QFileDialog opens.
    TFCarregaImagem::SetEscolherArquivo({});
    TImagem imagem = Figura(30, 20);
    // Both drivers wait at once: the file dialog opens as soon as the picture dialog shows, and
    // the picture driver's steps run after the file is loaded.
    ConduzirJanela<QFileDialog> arquivos([&](QFileDialog& d) {
        EXPECT_EQ(d.objectName(), "OpenImagem");
        EXPECT_EQ(d.nameFilters(), QStringList({"Imagens (*.jpg *.jpeg *.png *.bmp)", "Imagem JPEG (*.jpg)",
                                                "Imagem JPEG (*.jpeg)", "Imagem Bitmap (*.bmp)", "Imagem PNG (*.png)"}));
        EXPECT_EQ(d.defaultSuffix(), "jpg");
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        // The user types the file's name, as selectFile() leaves a focused name field alone.
        auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nome);
        nome->setText(Nova());
        static_cast<QDialog&>(d).accept(); // QFileDialog hides it; the dialog still checks the file
    });
    ConduzirJanela<TFCarregaImagem> janela([&](TFCarregaImagem& j) {
        EXPECT_EQ(j.windowTitle(), "Imagem");
        // Loading a file counts as a change, so Ok hands the picture back.
        EXPECT_TRUE(j.Alterou());
        Clicar(j, "btnOk");
    });
    EXPECT_TRUE(TFCarregaImagem::Abrir(imagem, true));
    EXPECT_TRUE(MesmaFigura(imagem.imagem, Figura(16, 24).imagem));
}

// The picture goes back to the caller only on "&Ok" after it was loaded or cleared.
TEST_F(CadPremio, PictureDialogGivesThePictureBackOnlyWhenChangedAndConfirmed) {
    struct Caso {
        const char* nome;
        // Whether the chooser, opened as the dialog shows, returns nova.png or no file.
        bool arquivoAoAbrir;
        std::function<void(TFCarregaImagem&)> passos;
        bool esperaResultado;
        QSize esperado;
    };
    const QList<Caso> casos = {
        {"file, Ok", true, [&](TFCarregaImagem& j) { Clicar(j, "btnOk"); }, true, QSize(16, 24)},
        {"file, Cancelar", true, [&](TFCarregaImagem& j) { Clicar(j, "btnCancelar"); }, false, QSize(30, 20)},
        {"file, Esc", true, [&](TFCarregaImagem& j) { Tecla(j.findChild<QPushButton*>("btnOk"), Qt::Key_Escape); },
         false, QSize(30, 20)},
        {"no file, Ok", false, [&](TFCarregaImagem& j) { Clicar(j, "btnOk"); }, false, QSize(30, 20)},
        {"no file, Limpar, Ok", false,
         [&](TFCarregaImagem& j) {
             Clicar(j, "btnLimpar");
             Clicar(j, "btnOk");
         },
         true, QSize(0, 0)},
        {"no file, then Abrir, Ok", false,
         [&](TFCarregaImagem& j) {
             // The stub reads `arquivo` on each call, so setting it here makes the second chooser,
             // opened by btnAbrir, load nova.png.
             arquivo = Nova();
             Clicar(j, "btnAbrir");
             Clicar(j, "btnOk");
         },
         true, QSize(16, 24)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before Abrir, as the chooser runs as soon as the dialog shows.
        arquivo = c.arquivoAoAbrir ? Nova() : QString();
        TImagem imagem = Figura(30, 20);
        ConduzirJanela<TFCarregaImagem> janela(c.passos);
        // The picture passed in is changed only when Abrir returns true.
        EXPECT_EQ(TFCarregaImagem::Abrir(imagem, false), c.esperaResultado);
        EXPECT_EQ(imagem.imagem.size(), c.esperado);
    }
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
}

TEST_F(CadPremio, UnreadablePictureFileIsReportedAndChangesNothing) {
    arquivo = ruim;
    TImagem imagem = Figura(30, 20);
    ConduzirJanela<TFCarregaImagem> janela([&](TFCarregaImagem& j) {
        // The failed load counts as no change and leaves the dialog showing the picture passed in.
        EXPECT_FALSE(j.Alterou());
        EXPECT_EQ(j.Imagem().imagem.size(), QSize(30, 20));
        Clicar(j, "btnOk");
    });
    EXPECT_FALSE(TFCarregaImagem::Abrir(imagem, false));
    // The warning names the file alone, not its folder.
    EXPECT_EQ(Avisos(), QStringList{"Atenção! | O arquivo \"ruim.png\" não contém uma imagem válida."});
    EXPECT_TRUE(MesmaFigura(imagem.imagem, Figura(30, 20).imagem));
}

} // namespace
