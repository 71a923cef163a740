/*
 * Holds one picture and repaints when it changes. SetImagem stops following any cache and shows
 * the given picture; Acompanhar shows the cache's current picture, then replaces it when that
 * cache reports the same code as decoded. Painting centres the picture, scaling it down to fit, or
 * draws the neutral figure when there is none.
 */
#include "app/TQuadroImagem.h"

#include "app/TCacheImagens.h"

#include <QPainter>
#include <QPainterPath>

TQuadroImagem::TQuadroImagem(QWidget* pPai) : QWidget(pPai) {}

void TQuadroImagem::SetImagem(const QImage& pImagem) {
    // Dropping the earlier follow keeps an old cache's signal from replacing the new picture;
    // Acompanhar goes through here, so only one follow is live at a time.
    disconnect(fAcompanhamento);
    Mostrar(pImagem);
}

void TQuadroImagem::Mostrar(const QImage& pImagem) {
    fImagem = pImagem;
    update();
}

void TQuadroImagem::Acompanhar(const TCacheImagens& pCache, int pCodigo) {
    SetImagem(pCache.Imagem(pCodigo));
    fAcompanhamento = connect(&pCache, &TCacheImagens::Pronta, this, [this, &pCache, pCodigo](int pPronta) {
        // Other pictures decoded by the same cache are ignored.
        if (pPronta == pCodigo)
            Mostrar(pCache.Imagem(pCodigo));
    });
}

void TQuadroImagem::SetSilhueta(bool pSilhueta) {
    fSilhueta = pSilhueta;
    update();
}

void TQuadroImagem::SetEscala(double pEscala) {
    fEscala = pEscala;
    update();
}

void TQuadroImagem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fImagem.isNull()) {
        if (fSilhueta)
            PintarSilhueta(p);
        return;
    }
    QSize tamanho = fImagem.size() * fEscala;
    // A 200 x 232 picture at scale 1 in a 105 x 116 frame is too tall, and keeping its aspect
    // gives 100 x 116.
    if (tamanho.width() > width() || tamanho.height() > height())
        tamanho.scale(size(), Qt::KeepAspectRatio);
    QRect alvo(QPoint(), tamanho);
    alvo.moveCenter(rect().center());
    p.drawImage(alvo, fImagem);
}

// A head and shoulders in soft grey on a light card.
void TQuadroImagem::PintarSilhueta(QPainter& pPainter) const {
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    pPainter.setPen(QColor(190, 190, 190));
    pPainter.setBrush(QColor(236, 236, 236));
    pPainter.drawRoundedRect(area, width() / 12.0, width() / 12.0);
    const double w = area.width();
    const double h = area.height();
    pPainter.setPen(Qt::NoPen);
    pPainter.setBrush(QColor(175, 175, 175));
    pPainter.drawEllipse(QPointF(area.center().x(), h * 0.38), w * 0.2, w * 0.2);
    QPainterPath ombros;
    ombros.addRoundedRect(QRectF(area.left() + w * 0.18, h * 0.64, w * 0.64, h * 0.36), w * 0.25, w * 0.25);
    // The clip cuts the shoulders' rounded bottom at the card's border instead of drawing over it.
    pPainter.setClipRect(area.adjusted(1, 1, -1, -1));
    pPainter.drawPath(ombros);
}
