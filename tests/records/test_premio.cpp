/*
 * Tests how TPremio writes, stores and reads back its picture, and how TImagem and TManipulaImagem
 * load picture bytes from files and columns. Pictures are drawn by Desenho, encoded by Codificar
 * and, through DeArquivo, decoded again as a file would be. Each test then saves a prize with
 * Incluir or writes raw bytes with GravarBytes, reads the column with Guardado and reloads the
 * record with Lido. Guardado reports a NULL column as an invalid QVariant, so the tests can tell
 * NULL from stored bytes.
 */
#include "RegistrosTeste.h"
#include "records/EImagemInvalida.h"
#include "records/TManipulaImagem.h"
#include "records/TPremio.h"

#include "PastaTeste.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// A 24 by 16 picture whose channels stay within 0-255 without wrapping: red reaches 23*10 = 230,
// green 15*15 = 225, and blue is taken modulo 256, at most 23*15 = 345 % 256 = 89.
QImage Desenho() {
    QImage img(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 10, y * 15, (x * y) % 256));
    return img;
}

// Encodes into memory through a QBuffer over bytes; a quality of -1 leaves Qt's default for the
// format.
QByteArray Codificar(const QImage& pImagem, const char* pFormato, int pQualidade = -1) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    pImagem.save(&b, pFormato, pQualidade);
    return bytes;
}

// A picture as it comes from a file of the given format.
TImagem DeArquivo(const char* pFormato) {
    // Encoding at quality 90 and decoding again gives the picture the losses a real file of that
    // format carries, and TImagem records the format it was read in.
    QImage lida;
    lida.loadFromData(Codificar(Desenho(), pFormato, 90), pFormato);
    return TImagem(lida, pFormato);
}

// Both sides of a pixel comparison go through this, so equality does not depend on the pixel
// format each decoder chose.
QImage Rgb(const QImage& pImagem) {
    return pImagem.convertToFormat(QImage::Format_RGB32);
}

class Premio : public RegistrosTeste {
protected:
    // Binds pBytes to the :bytes parameter of pSql and runs it without going through TPremio, so a
    // column can hold bytes TPremio would never write itself.
    void GravarBytes(const QString& pSql, const QByteArray& pBytes) {
        std::unique_ptr<TQuery> q(Dm().GetQuery());
        q->SQL() = QStringList{pSql};
        q->ParamByName("bytes") = pBytes;
        q->ExecSQL();
    }
    // Reads the stored column directly: an invalid QVariant means NULL, otherwise the bytes, which
    // may be empty.
    QVariant Guardado(int pCodigo) {
        std::unique_ptr<TQuery> q(Dm().GetQuery());
        q->SQL() =
            QStringList{QStringLiteral("SELECT pre_imagem FROM premio WHERE pre_codigo = %1").arg(pCodigo)};
        q->Open();
        return q->FieldByName("pre_imagem").IsNull() ? QVariant()
                                                     : QVariant(q->FieldByName("pre_imagem").AsBytes());
    }
    // A fresh record with no query of its own, loaded from the database, so nothing held by the
    // object under test carries over.
    std::unique_ptr<TPremio> Lido(int pCodigo) {
        auto p = std::make_unique<TPremio>(pCodigo, nullptr);
        p->Carregar();
        return p;
    }
};
} // namespace

TEST_F(Premio, WritesItsLinesBindingThePictureOrStoringNull) {
    // The description is trimmed and its quote is doubled in the literal, the picture goes as the
    // :preImagem parameter rather than inline, and the registration date is written as a day only.
    TPremio p(0, " TV 50' ", DeArquivo("PNG"), 8, nullptr);
    p.Incluir();
    EXPECT_EQ(p.codigo(), 1) << "numbered by GEN_PREMIO";
    QStringList esperado{"UPDATE OR INSERT INTO premio (",
                         "pre_codigo",
                         ", pre_descricao",
                         ", pre_imagem",
                         ", pre_datarg",
                         ", pre_usuarg",
                         ") VALUES (",
                         "1",
                         ", 'TV 50'''",
                         ", :preImagem",
                         ", '03/15/2024'",
                         ", 8",
                         ")",
                         " MATCHING (pre_codigo)"};
    EXPECT_EQ(p.Qry()->SQL(), esperado);
    EXPECT_FALSE(Guardado(1).toByteArray().isEmpty());

    p.Editar(true);
    // Index 9 holds the picture's value; after Editar(true) it becomes a literal null and the
    // column holds NULL.
    esperado[9] = ", null";
    EXPECT_EQ(p.Qry()->SQL(), esperado);
    EXPECT_FALSE(Guardado(1).isValid()) << "the column is NULL";
    // Reloading shows that the trimmed description and the registration fields survive the round
    // trip, and that the NULL picture loads empty, with the date at midnight.
    const auto lido = Lido(1);
    EXPECT_TRUE(lido->Imagem().Vazia());
    EXPECT_EQ(lido->descricao(), "TV 50'");
    EXPECT_EQ(lido->usuario_RG(), 8);
    EXPECT_EQ(lido->data_RG(), QDateTime(kAgora.date(), QTime(0, 0)));
}

// JPEG is re-compressed at quality 25 each time it is saved; PNG and bitmaps are stored as
// PNG and come back pixel for pixel.
TEST_F(Premio, PicturesComeBackAsStored) {
    // formato is the format the picture is read in; guardado is the format it must come back as.
    struct Caso {
        const char* formato;
        const char* guardado;
    };
    for (const Caso c : {Caso{"JPEG", "JPEG"}, Caso{"PNG", "PNG"}, Caso{"BMP", "PNG"}}) {
        SCOPED_TRACE(c.formato);
        const TImagem original = DeArquivo(c.formato);
        TPremio p(0, "Prêmio", original, 1, nullptr);
        p.Incluir();
        const QByteArray bytes = Guardado(p.codigo()).toByteArray();
        const TImagem volta = Lido(p.codigo())->Imagem();
        EXPECT_EQ(volta.formato, c.guardado);
        // The stored JPEG bytes must equal a fresh encoding at quality 25 and differ from the
        // quality-90 source, which shows the picture was re-compressed rather than copied.
        if (QByteArray(c.formato) == "JPEG") {
            EXPECT_EQ(bytes, Codificar(original.imagem, "JPEG", 25));
            EXPECT_NE(bytes, Codificar(original.imagem, "JPEG", 90));
        } else {
            // Every other format is stored as PNG, which is lossless, so the pixels must match
            // exactly.
            EXPECT_TRUE(bytes.startsWith("\x89PNG"));
            EXPECT_EQ(Rgb(volta.imagem), Rgb(original.imagem));
        }
    }
}

TEST_F(Premio, AnEmptyPictureStoresNoBytesAndReadsBackEmpty) {
    // Built without a picture: Incluir stores empty or NULL bytes, and the test accepts either;
    // the flag for a changed picture stays false.
    TPremio p(0, "Sem foto", 1, nullptr);
    p.Incluir();
    EXPECT_TRUE(Guardado(1).toByteArray().isEmpty());
    EXPECT_TRUE(Lido(1)->Imagem().Vazia());
    EXPECT_FALSE(p.imagemAlterada());
}

TEST_F(Premio, SettingThePictureCopiesItAndClearingForgetsIt) {
    TImagem minha = DeArquivo("PNG");
    TPremio p;
    // Changing minha afterwards must not reach the prize, which keeps its own copy; setting a
    // picture marks it as changed.
    p.SetImagem(minha);
    minha.imagem.fill(Qt::red);
    EXPECT_TRUE(p.imagemAlterada());
    EXPECT_EQ(Rgb(p.Imagem().imagem), Rgb(DeArquivo("PNG").imagem));
    // Limpar resets both the picture and the changed flag.
    p.Limpar();
    EXPECT_FALSE(p.imagemAlterada());
    EXPECT_TRUE(p.Imagem().Vazia());
}

TEST_F(Premio, BitmapBytesAreReadAfterJpegAndPngFailAndGarbageRaises) {
    // Prize 1 comes from the fixture with description TV; its column is then overwritten with BMP
    // bytes, which TPremio itself would never store.
    InserirPremio(1);
    GravarBytes("UPDATE premio SET pre_imagem = :bytes WHERE pre_codigo = 1", Codificar(Desenho(), "BMP"));
    TImagem img = Lido(1)->Imagem();
    EXPECT_EQ(img.formato, "BMP");
    EXPECT_EQ(Rgb(img.imagem), Desenho());

    // Bytes that are no picture load as none, with a warning, so the prize can still be
    // listed and edited (and given a new picture).
    GravarBytes("UPDATE premio SET pre_imagem = :bytes WHERE pre_codigo = 1", "not a picture at all");
    // The picture set before Carregar must be replaced by an empty one, while the code stays and
    // the warning explains why.
    TPremio p(1, nullptr);
    p.SetImagem(DeArquivo("PNG"));
    p.Carregar();
    EXPECT_TRUE(p.Imagem().Vazia());
    EXPECT_EQ(p.codigo(), 1);
    EXPECT_TRUE(p.AvisoImagem().contains("não pôde ser lida")) << p.AvisoImagem().toStdString();
    EXPECT_EQ(Lido(1)->descricao(), "TV");
    // A readable picture on the next Carregar clears the earlier warning.
    GravarBytes("UPDATE premio SET pre_imagem = :bytes WHERE pre_codigo = 1", Codificar(Desenho(), "PNG"));
    p.Carregar();
    EXPECT_EQ(p.AvisoImagem(), "");
    TImagem qualquer;
    // The static loader, unlike Carregar, throws EImagemInvalida for bytes that are no picture;
    // rdb$database yields exactly one row.
    EXPECT_THROW(TManipulaImagem::CarregarImagem("SELECT CAST('x' AS BLOB) FROM rdb$database", qualquer),
                 EImagemInvalida)
        << "reading a picture column still says when the bytes are no picture";
}

// A picture file keeps the format it was read in: a JPEG (whatever its name says) is stored
// as a JPEG at quality 25, not as a PNG many times its size.
TEST_F(Premio, AJpegFileIsStoredAsJpeg) {
    PastaTeste pasta;
    // 800 by 600, saved as JPEG at quality 95 under each name, including one ending in .png.
    QImage foto(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            foto.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    for (const char* nome : {"foto.jpg", "foto-sem-extensao", "foto.png"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(foto.save(pasta.Arquivo(nome), "JPEG", 95));
        TImagem img;
        // An empty result means the file loaded; the format comes from the content, not from the
        // file name.
        EXPECT_EQ(img.CarregarArquivo(pasta.Arquivo(nome)), "");
        EXPECT_EQ(img.formato, "JPEG");
        TPremio p(0, "Foto", img, 1, nullptr);
        p.Incluir();
        const QByteArray bytes = Guardado(p.codigo()).toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
        // The stored bytes equal a re-encoding of the loaded pixels at quality 25, so the file's
        // own quality-95 bytes are not kept.
        EXPECT_EQ(bytes, Codificar(img.imagem, "JPEG", 25));
    }
}

// A photo above the decoder's memory limit (8000 by 6000 pixels, 192 MB decoded) is read
// scaled to 1920 pixels on its long side instead of being called no picture.
TEST_F(Premio, ALargePhotoIsReadScaledDown) {
    PastaTeste pasta;
    // Starts from a valid 24 by 16 JPEG and patches its frame header.
    QByteArray jpeg = Codificar(Desenho(), "JPEG", 90);
    // The frame header gives the size; the decoder fills what the data doesn't cover.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // After the two-byte marker come the segment length (two bytes) and the precision (one byte),
    // then the height and the width, each as two big-endian bytes; this makes the picture 8000
    // wide and 6000 high, which needs 8000*6000*4 = 192,000,000 bytes decoded.
    jpeg[sof + 5] = char(6000 >> 8);
    jpeg[sof + 6] = char(6000 & 0xFF);
    jpeg[sof + 7] = char(8000 >> 8);
    jpeg[sof + 8] = char(8000 & 0xFF);
    const QString arquivo = pasta.Escrever("grande.jpg", jpeg);
    TImagem img;
    EXPECT_EQ(img.CarregarArquivo(arquivo), "");
    // Scaling the long side from 8000 to 1920 gives 6000*1920/8000 = 1440 for the short side.
    EXPECT_EQ(img.imagem.size(), QSize(1920, 1440));
    EXPECT_EQ(img.formato, "JPEG");
    // The scaled read must not come from raising Qt's allocation limit, which stays at 128 MB.
    EXPECT_EQ(QImageReader::allocationLimit(), 128) << "the limit against decompression bombs stays";
}

TEST_F(Premio, AGuestPhotoWithNoRowLeavesThePictureAndANullRowClearsIt) {
    TImagem foto = DeArquivo("PNG");
    // Person 5 has no fotopes row, so the picture already in foto is kept.
    TManipulaImagem::CarregarFotoPessoa(5, foto);
    EXPECT_FALSE(foto.Vazia()) << "no photo row";

    // A row whose photo is NULL empties the picture.
    Executar("INSERT INTO fotopes (pes_codigo, fps_foto) VALUES (5, NULL)");
    TManipulaImagem::CarregarFotoPessoa(5, foto);
    EXPECT_TRUE(foto.Vazia());

    // Real JPEG bytes load with their format and with the drawing's 24 by 16 size.
    GravarBytes("UPDATE fotopes SET fps_foto = :bytes WHERE pes_codigo = 5",
                Codificar(Desenho(), "JPEG", 80));
    TManipulaImagem::CarregarFotoPessoa(5, foto);
    EXPECT_EQ(foto.formato, "JPEG");
    EXPECT_EQ(foto.imagem.size(), Desenho().size());
}
