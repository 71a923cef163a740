/*
 * Draws demo pictures with QPainter on in-memory QImages and encodes them to bytes through Salvar.
 * Premio paints a gradient, a gold star and the wrapped title. Retrato paints a head-and-shoulders
 * figure with initials and always encodes JPEG.
 */
#include "TImagensDemo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
QByteArray Salvar(const QImage& pImagem, const char* pFormato) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pImagem.save(&buffer, pFormato, 85);
    return bytes;
}
} // namespace

QByteArray TImagensDemo::Premio(const QString& pTitulo, const QColor& pCor, const char* pFormato) {
    QImage img(480, 320, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, 320);
    fundo.setColorAt(0, pCor.lighter(150));
    fundo.setColorAt(1, pCor.darker(160));
    p.fillRect(img.rect(), fundo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 0));
    QPainterPath estrela;
    // Ten points at 36-degree steps, starting straight up from (240, 120), alternate between
    // radius 70 and 30. This gives a five-pointed star whose first tip is at (240, 50).
    for (int i = 0; i < 10; ++i) {
        const double raio = (i % 2) ? 30 : 70;
        const double ang = M_PI / 5 * i - M_PI / 2;
        const QPointF ponto(240 + raio * std::cos(ang), 120 + raio * std::sin(ang));
        i ? estrela.lineTo(ponto) : estrela.moveTo(ponto);
    }
    p.drawPath(estrela);
    p.setPen(Qt::white);
    QFont fonte(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    p.setFont(fonte);
    p.drawText(QRect(10, 210, 460, 100), Qt::AlignCenter | Qt::TextWordWrap, pTitulo);
    p.end();
    return Salvar(img, pFormato);
}

QByteArray TImagensDemo::Retrato(const QString& pNome, const QColor& pCor) {
    QImage img(240, 300, QImage::Format_RGB32);
    img.fill(QColor(235, 235, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pCor);
    p.drawEllipse(QPointF(120, 110), 70, 70);
    p.drawRoundedRect(QRectF(30, 200, 180, 120), 60, 60);
    QString iniciais;
    // Takes the first letter of the first two words longer than two characters, so short particles
    // are skipped: FRANCISCA DE ASSIS MÜLLER gives FA.
    for (const QString& parte : pNome.split(u' ', Qt::SkipEmptyParts))
        if (iniciais.size() < 2 && parte.size() > 2)
            iniciais += parte.at(0).toUpper();
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 36, QFont::Bold));
    p.drawText(QRectF(50, 40, 140, 140), Qt::AlignCenter, iniciais);
    p.end();
    return Salvar(img, "JPEG");
}
