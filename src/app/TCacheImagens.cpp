#include "app/TCacheImagens.h"

#include <QBuffer>
#include <QImageReader>

TCacheImagens::TCacheImagens(QObject* pPai) : QObject(pPai) {
    // The two cores are shared with the screen's own work: one decoder is enough for the
    // handful of pictures a page shows.
    fTrabalhadores.setMaxThreadCount(1);
}

TCacheImagens::~TCacheImagens() {
    // No decoder may outlive the cache it reports to; reports already queued die with it.
    fTrabalhadores.clear();
    fTrabalhadores.waitForDone();
}

bool TCacheImagens::Conhece(int pCodigo, const TMarca& pMarca) const {
    const auto it = fEntradas.constFind(pCodigo);
    return it != fEntradas.cend() && it->marca == pMarca;
}

void TCacheImagens::Decodificar(int pCodigo, const TMarca& pMarca, const QByteArray& pBytes) {
    TEntrada& entrada = fEntradas[pCodigo];
    entrada = TEntrada{pMarca, ++fUltimoPedido, true, QImage()};
    ++fDecodificacoes;
    const quint64 pedido = entrada.pedido;
    fTrabalhadores.start([this, pCodigo, pedido, pBytes] {
        const QImage imagem = Ler(pBytes);
        // The cache waits for its decoders before it goes, so it is still there to post to;
        // a report still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, pCodigo, pedido, imagem] { Receber(pCodigo, pedido, imagem); }, Qt::QueuedConnection);
    });
}

void TCacheImagens::Receber(int pCodigo, quint64 pPedido, const QImage& pImagem) {
    const auto it = fEntradas.find(pCodigo);
    // A picture forgotten or changed meanwhile: this result is stale.
    if (it == fEntradas.end() || it->pedido != pPedido)
        return;
    it->pendente = false;
    it->imagem = pImagem;
    emit Pronta(pCodigo);
}

QImage TCacheImagens::Imagem(int pCodigo) const { return fEntradas.value(pCodigo).imagem; }

void TCacheImagens::Manter(const QSet<int>& pCodigos) {
    for (auto it = fEntradas.begin(); it != fEntradas.end();)
        it = pCodigos.contains(it.key()) ? std::next(it) : fEntradas.erase(it);
}

bool TCacheImagens::Ocupado() const {
    for (const TEntrada& entrada : fEntradas)
        if (entrada.pendente)
            return true;
    return false;
}

QImage TCacheImagens::Ler(const QByteArray& pBytes) {
    for (const char* formato : {"JPEG", "PNG", "BMP"}) {
        QBuffer buffer;
        buffer.setData(pBytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader leitor(&buffer, formato);
        if (!leitor.canRead())
            continue;
        // JPEG decodes straight at the smaller size, which is what saves the time.
        const QSize tamanho = leitor.size();
        if (tamanho.width() > kLadoMaximo || tamanho.height() > kLadoMaximo)
            leitor.setScaledSize(tamanho.scaled(kLadoMaximo, kLadoMaximo, Qt::KeepAspectRatio));
        QImage imagem = leitor.read();
        if (!imagem.isNull())
            return imagem;
    }
    return {};
}
