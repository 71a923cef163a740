/*
 * Converts pictures between TImagem and database bytes. Saving keeps JPEG as JPEG at low quality
 * and turns every other picture into PNG. Loading goes through TImagem::CarregarBytes and raises
 * EImagemInvalida on unreadable bytes. CarregarImagem runs a script on a borrowed query and loads
 * each row's first column.
 */
#include "records/TManipulaImagem.h"

#include "db/TDevolveQuery.h"
#include "db/TCampo.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "records/EImagemInvalida.h"

#include <QBuffer>
#include <memory>

QByteArray TManipulaImagem::PrepararImagemSalvar(const TImagem& pImagem) {
    QByteArray bytes;
    if (pImagem.Vazia())
        return bytes;
    // The buffer writes straight into bytes, which holds the encoded picture once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (pImagem.formato == "JPEG")
        pImagem.imagem.save(&buffer, "JPEG", kQualidadeJpeg);
    else
        pImagem.imagem.save(&buffer, "PNG");
    return bytes;
}

void TManipulaImagem::LoadImageFromDB(const TCampo& pField, TImagem& pImagem) {
    // Cleared first, so a NULL or empty column leaves no picture rather than the previous one.
    pImagem.Limpar();
    const QByteArray bytes = pField.AsBytes();
    if (bytes.isEmpty())
        return;
    if (pImagem.CarregarBytes(bytes))
        return;
    throw EImagemInvalida(QStringLiteral("Imagem inválida: o conteúdo não é JPEG, PNG nem bitmap."));
}

void TManipulaImagem::CarregarImagem(const QString& pScript, TImagem& pImagem) {
    TQueryEmprestada q(Dm().GetQuery());
    // The script is split at line feeds into the query's list of SQL lines.
    q->SQL() = pScript.split(u'\n');
    q->Open();
    for (; !q->Eof(); q->Next())
        LoadImageFromDB(q->Fields(0), pImagem);
}

void TManipulaImagem::CarregarFotoPessoa(int pPesCodigo, TImagem& pImagem) {
    CarregarImagem(QStringList{QStringLiteral("SELECT fps_foto"), QStringLiteral("FROM fotopes"),
                               QStringLiteral(" WHERE pes_codigo = %1").arg(pPesCodigo)}
                       .join(u'\n'),
                   pImagem);
}
