/*
 * Turns a message's parts into a libcurl MIME tree. Montar creates the tree on the handle and adds
 * each part through AdicionarParte, which sets the bytes or the file, the type with its charset,
 * base64 encoding and the extra headers from CabecalhosParte. If any part fails, the whole tree is
 * dropped.
 */
#include "output/TMimeCurl.h"

#include "output/TMensagemEmail.h"

#include <QFileInfo>

namespace {
// For the disposition line we write ourselves: a name that needs no escaping.
QByteArray NomeArquivoSeguro(const QString& pCaminho) {
    // Where char is signed, bytes above 0x7E are negative and are caught by the first test. For
    // example, a"b.pdf becomes a_b.pdf.
    QByteArray r = QFileInfo(pCaminho).fileName().toLatin1();
    for (char& c : r)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            c = '_';
    return r;
}
} // namespace

curl_slist* TMimeCurl::CabecalhosParte(const TParteEmail& pParte) {
    curl_slist* lista = nullptr;
    QByteArray disposicao = pParte.disposicao;
    // For an inline file libcurl would write "attachment"; say it ourselves, with the name.
    if (!disposicao.isEmpty() && !pParte.arquivo.isEmpty() && disposicao != "attachment")
        disposicao += "; filename=\"" + NomeArquivoSeguro(pParte.arquivo) + '"';
    // A plain "attachment" gets no header of its own, so libcurl's is the only one. An "inline"
    // part without a file keeps the bare word.
    if (!disposicao.isEmpty() && disposicao != "attachment")
        lista = curl_slist_append(lista, ("Content-Disposition: " + disposicao).constData());
    if (!pParte.contentId.isEmpty())
        lista = curl_slist_append(lista, ("Content-ID: <" + pParte.contentId + ">").constData());
    return lista;
}

bool TMimeCurl::AdicionarParte(curl_mime* pMime, const TParteEmail& pParte) {
    curl_mimepart* parte = curl_mime_addpart(pMime);
    if (!parte)
        return false;
    QByteArray tipo = pParte.tipo;
    if (!pParte.charset.isEmpty())
        tipo += "; charset=" + pParte.charset;
    CURLcode r = pParte.arquivo.isEmpty()
                     ? curl_mime_data(parte, pParte.conteudo.constData(), size_t(pParte.conteudo.size()))
                     : curl_mime_filedata(parte, pParte.arquivo.toLocal8Bit().constData());
    if (r == CURLE_OK && !tipo.isEmpty())
        r = curl_mime_type(parte, tipo.constData());
    if (r == CURLE_OK)
        r = curl_mime_encoder(parte, "base64");
    if (r == CURLE_OK)
        if (curl_slist* cabecalhos = CabecalhosParte(pParte))
            r = curl_mime_headers(parte, cabecalhos, 1);
    return r == CURLE_OK;
}

TCurlMime TMimeCurl::Montar(CURL* pCurl, const TMensagemEmail& pMensagem) {
    TCurlMime mime(curl_mime_init(pCurl));
    // Returning early frees any part already added, because TCurlMime owns the tree.
    if (!mime)
        return {};
    for (const TParteEmail& parte : pMensagem.partes)
        if (!AdicionarParte(mime.get(), parte))
            return {};
    return mime;
}
