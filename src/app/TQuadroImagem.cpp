#include "app/TQuadroImagem.h"

#include <QPainter>

TQuadroImagem::TQuadroImagem(QWidget* pPai) : QWidget(pPai) {}

void TQuadroImagem::SetImagem(const QImage& pImagem) {
    fImagem = pImagem;
    update();
}

void TQuadroImagem::paintEvent(QPaintEvent*) {
    if (fImagem.isNull())
        return;
    QSize tamanho = fImagem.size();
    if (tamanho.width() > width() || tamanho.height() > height())
        tamanho.scale(size(), Qt::KeepAspectRatio);
    QRect alvo(QPoint(), tamanho);
    alvo.moveCenter(rect().center());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(alvo, fImagem);
}
