#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

// A picture together with the format it came in ("JPEG", "PNG", "BMP"): a QImage forgets
// its source format, and the format decides how the picture is stored again.
class TImagem {
public:
    // A prize picture needs no more than this on its long side: larger pictures (a phone's
    // 48-megapixel photo) are read scaled down to it, which also keeps them within the
    // decoder's memory limit.
    static constexpr int kLadoMaximo = 1920;

    TImagem() = default;
    TImagem(const QImage& pImagem, const QByteArray& pFormato)
        : imagem(pImagem), formato(pFormato.toUpper()) {}

    bool Vazia() const { return imagem.isNull(); }
    void Limpar() { *this = TImagem(); }
    // A picture file, its format taken from the contents rather than the name. Empty when
    // it was read; otherwise what to tell the user.
    QString CarregarArquivo(const QString& pArquivo);
    // Stored picture bytes: JPEG, PNG or bitmap. False, the picture left as it was, for
    // anything else.
    bool CarregarBytes(const QByteArray& pBytes);

    QImage imagem;
    QByteArray formato;

private:
    // Empty when read; otherwise why not, for the file named pNome.
    QString Ler(QImageReader& pLeitor, bool pSoArmazenaveis, const QString& pNome);
};
