#include "records/TImagem.h"

#include <QImageReader>

bool TImagem::CarregarArquivo(const QString& pArquivo) {
    QImageReader leitor(pArquivo);
    leitor.setDecideFormatFromContent(true);
    QImage lida = leitor.read();
    if (lida.isNull())
        return false;
    const QByteArray f = leitor.format().toUpper();
    *this = TImagem(lida, f == "JPG" ? QByteArray("JPEG") : f);
    return true;
}
