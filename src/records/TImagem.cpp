/*
 * Reads pictures for TImagem, from a file or from stored bytes, through one path, Ler. Ler settles
 * the format from the contents, scales large pictures down to kLadoMaximo on the long side, and
 * returns the message to show, or an empty text on success.
 */
#include "records/TImagem.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {
const QString kInvalida = QStringLiteral("O arquivo \"%1\" não contém uma imagem válida.");
} // namespace

QString TImagem::Ler(QImageReader& pLeitor, bool pSoArmazenaveis, const QString& pNome) {
    // The format comes from the bytes, so a PNG file named .jpg is still read as PNG.
    pLeitor.setDecideFormatFromContent(true);
    // The reader tells the format only until it has read the picture.
    QByteArray f = pLeitor.format().toUpper();
    // Normalising JPG to JPEG lets the JPEG checks here and in PrepararImagemSalvar match.
    if (f == "JPG")
        f = "JPEG";
    if (f.isEmpty() || (pSoArmazenaveis && f != "JPEG" && f != "PNG" && f != "BMP"))
        return kInvalida.arg(pNome);
    const QSize tamanho = pLeitor.size();
    // Example: 8000 x 6000 is read as 1920 x 1440, keeping the aspect ratio. An invalid size is
    // read unscaled.
    if (tamanho.isValid() && qMax(tamanho.width(), tamanho.height()) > kLadoMaximo)
        pLeitor.setScaledSize(tamanho.scaled(kLadoMaximo, kLadoMaximo, Qt::KeepAspectRatio));
    const QImage lida = pLeitor.read();
    if (lida.isNull()) {
        // A picture that the decoder's memory limit keeps out (one it can't read scaled).
        if (pLeitor.error() == QImageReader::InvalidDataError && tamanho.isValid() &&
            qint64(tamanho.width()) * tamanho.height() * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
            return QStringLiteral("A imagem do arquivo \"%1\" é grande demais (%2 x %3 pixels). "
                                  "Reduza-a ou salve-a como JPEG e tente de novo.")
                .arg(pNome)
                .arg(tamanho.width())
                .arg(tamanho.height());
        return kInvalida.arg(pNome);
    }
    *this = TImagem(lida, f);
    return {};
}

QString TImagem::CarregarArquivo(const QString& pArquivo) {
    QImageReader leitor(pArquivo);
    return Ler(leitor, false, QFileInfo(pArquivo).fileName());
}

bool TImagem::CarregarBytes(const QByteArray& pBytes) {
    QBuffer buffer;
    buffer.setData(pBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    // Stored bytes must be JPEG, PNG or bitmap. The empty name only fills messages that are
    // discarded here.
    return Ler(leitor, true, {}).isEmpty();
}
