#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture together with the format it came in ("JPEG", "PNG", "BMP"): a QImage forgets
// its source format, and the format decides how the picture is stored again.
class TImagem {
public:
    TImagem() = default;
    TImagem(const QImage& pImagem, const QByteArray& pFormato)
        : imagem(pImagem), formato(pFormato.toUpper()) {}

    bool Vazia() const { return imagem.isNull(); }
    void Limpar() { *this = TImagem(); }
    // A picture file, its format taken from the contents rather than the name.
    bool CarregarArquivo(const QString& pArquivo);

    QImage imagem;
    QByteArray formato;
};
