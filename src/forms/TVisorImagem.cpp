/*
 * Keeps one image and paints it smoothly into the rectangle AreaDesenho computes; SetImagem stores
 * it and schedules a repaint.
 */
#include "forms/TVisorImagem.h"

#include <QPainter>

TVisorImagem::TVisorImagem(QWidget* pPai) : QWidget(pPai) {}

void TVisorImagem::SetImagem(const QImage& pImagem) {
    fImagem = pImagem;
    update();
}

QRect TVisorImagem::AreaDesenho() const {
    if (fImagem.isNull())
        return {};
    QSize tamanho = fImagem.size();
    if (tamanho.width() > width() || tamanho.height() > height())
        tamanho.scale(size(), Qt::KeepAspectRatio);
    QRect area(QPoint(), tamanho);
    area.moveCenter(rect().center());
    return area;
}

void TVisorImagem::paintEvent(QPaintEvent*) {
    if (fImagem.isNull())
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawImage(AreaDesenho(), fImagem);
}
