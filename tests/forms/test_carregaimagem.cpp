// Pictures as the prize windows take them: a JPEG from a phone stays a JPEG, the file
// dialog offers every kind the prize accepts, and a stored picture that can't be read does
// not keep the prize from being edited.
#include "ConduzirJanela.h"
#include "DmTeste.h"
#include "PastaTeste.h"
#include "PremioTeste.h"

#include "access/TCmdUsuario.h"
#include "commands/TCmdPremio.h"
#include "forms/TFCadPremio.h"
#include "forms/TFCarregaImagem.h"
#include "output/TRespondedorRoteiro.h"

#include <QBuffer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Each test starts with user 5 active, the file dialog replaced by a script and the messages
// recorded. The members below hold the database, a scratch folder and the path the script hands
// back.
class CarregaImagem : public ::testing::Test {
protected:
    void SetUp() override {
        TCmdUsuario::GetInstance().SetUsuario(5);
        // The dialog is never shown. The hook records the name filters the window put on it and
        // answers with arquivo, so a test must set arquivo before the picture window asks for a
        // file.
        TFCarregaImagem::SetEscolherArquivo([this](QFileDialog& pDialogo) {
            filtros = pDialogo.nameFilters();
            return arquivo;
        });
    }
    void TearDown() override {
        // Clearing the hook matters because the lambda captures this, which dies with the fixture.
        TFCarregaImagem::SetEscolherArquivo({});
        TCmdUsuario::GetInstance().DesativaUsuario();
    }
    // The button must exist under that object name, since the found pointer is used unchecked.
    static void Clicar(QWidget& d, const char* pNome) { d.findChild<QPushButton*>(pNome)->click(); }
    // Reads the picture column of one prize straight from the table, so the test sees the exact
    // bytes written and not what a prize record makes of them.
    QByteArray Guardado(int pCodigo) {
        TQueryEmprestada q(Dm().GetQuery());
        q->SQL() << QStringLiteral("SELECT pre_imagem FROM premio WHERE pre_codigo = %1").arg(pCodigo);
        q->Open();
        return q->Fields(0).AsBytes();
    }

    DmTeste db;
    PastaTeste pasta;
    TRespondedorRoteiro msgs;
    QString arquivo;
    QStringList filtros;
};
} // namespace

TEST_F(CarregaImagem, APhotosJpegGoesThroughTheDialogAndIsStoredAsJpeg) {
    // A varied pattern, not a flat colour, so encoding at another quality changes the bytes and
    // the quality-25 comparison below can tell the two apart.
    QImage foto(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            foto.setPixel(x, y, qRgb((x * 5 + y * 3) % 256, (y * 7) % 256, (x * y) % 256));
    arquivo = pasta.Arquivo("IMG_0001.JPG");
    ASSERT_TRUE(foto.save(arquivo, "JPEG", 95));

    TImagem imagem;
    // Drives the picture window once it shows by pressing btnOk. The file itself arrives through
    // the hook set in SetUp.
    ConduzirJanela<TFCarregaImagem> janela([](TFCarregaImagem& j) { Clicar(j, "btnOk"); });
    ASSERT_TRUE(TFCarregaImagem::Abrir(imagem, true));
    EXPECT_EQ(filtros.value(0), "Imagens (*.jpg *.jpeg *.png *.bmp)") << "every kind is offered at first";
    EXPECT_EQ(imagem.formato, "JPEG");

    ASSERT_TRUE(TCmdPremio().NovoPremio(0, 5, "FOTO", imagem));
    const QByteArray bytes = Guardado(1);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF")) << "stored as a JPEG";
    // Builds the expected bytes by encoding the loaded image at quality 25 into memory. Equality
    // shows the prize stores a re-encoding of the decoded picture, not the phone's own file.
    QByteArray quali25;
    QBuffer buffer(&quali25);
    buffer.open(QIODevice::WriteOnly);
    imagem.imagem.save(&buffer, "JPEG", 25);
    EXPECT_EQ(bytes, quali25) << "re-compressed at quality 25";
    EXPECT_TRUE(msgs.Pedidos().isEmpty());
}

TEST_F(CarregaImagem, APrizeWhosePictureCantBeReadIsEditedWithANewOne) {
    GravarPremio(1, "TV", false);
    // Four bytes that form no picture, so loading this prize meets a stored image it cannot read.
    db.Executar("UPDATE premio SET pre_imagem = x'00010203' WHERE pre_codigo = 1");
    Figura(16, 24).imagem.save(pasta.Arquivo("nova.png"), "PNG");
    arquivo = pasta.Arquivo("nova.png");

    TQueryEmprestada q(Dm().GetQuery());
    TPremio premio(1, q.get());
    premio.Carregar();
    // The outer driver handles the prize dialog. The inner one is created before btAlterarImagem
    // is clicked, so it is waiting when that click opens the picture window.
    ConduzirJanela<TFCadPremio> edicao([&](TFCadPremio& d) {
        ConduzirJanela<TFCarregaImagem> imagem([](TFCarregaImagem& j) { Clicar(j, "btnOk"); });
        Clicar(d, "btAlterarImagem");
        Clicar(d, "bntOK");
    });
    EXPECT_TRUE(TFCadPremio::Abrir(premio, TFCadPremio::Editar));
    ASSERT_EQ(msgs.Pedidos().size(), 1);
    EXPECT_TRUE(msgs.Pedidos()[0].Texto.contains("não pôde ser lida")) << msgs.Pedidos()[0].Texto.toStdString();
    EXPECT_TRUE(MesmaFigura(LerPremio(1)->imagem, Figura(16, 24).imagem));
}

TEST_F(CarregaImagem, ADescriptionWithACharacterTheDatabaseCantHoldIsRefusedInTheDialog) {
    ConduzirJanela<TFCadPremio> inclusao([](TFCadPremio& d) {
        d.findChild<QLineEdit*>("edtDescricao")->setText(QString::fromUtf8("TV 😀"));
        Clicar(d, "bntOK");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        Clicar(d, "bntCancelar");
    });
    // The refusal comes on OK, before anything is written. The dialog is left with Cancel, so
    // Abrir returns false and no prize row exists.
    EXPECT_FALSE(TFCadPremio::Abrir());
    ASSERT_EQ(msgs.Pedidos().size(), 1);
    EXPECT_TRUE(msgs.Pedidos()[0].Texto.startsWith(QString::fromUtf8("O campo \"Descrição\" contém o caractere \"😀\"")))
        << msgs.Pedidos()[0].Texto.toStdString();
    EXPECT_EQ(QuantosPremios(), 0);
}
