/*
 * Measures each caption against the room its control's style gives it, and widens the controls
 * that lack room. Ajustar takes the shortfall that Falta finds for every button, then for every
 * label, and passes it to Alargar. Alargar raises the minimum width of a control managed by a
 * layout. For a free control it resizes it and shifts the siblings to its right in the same row.
 */
#include "forms/TAlargaControles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Room left on each side of a caption, so that it does not touch the control's frame.
constexpr int kFolga = 3;

// Example: "Salvar && &Sair" becomes "Salvar & Sair"; the 0x01 character keeps the doubled
// ampersands out of the removal.
QString TextoVisivel(QString pTexto) {
    // "&&" shows one "&"; a single "&" marks the accelerator and takes no room.
    pTexto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    pTexto.remove(u'&');
    pTexto.replace(u'\x01', u'&');
    return pTexto;
}

// The part of the control where its style draws the caption.
QRect AreaTexto(const QAbstractButton* pBotao) {
    QStyleOptionButton opcao;
    opcao.initFrom(pBotao);
    opcao.text = pBotao->text();
    opcao.icon = pBotao->icon();
    opcao.iconSize = pBotao->iconSize();
    QStyle::SubElement parte = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(pBotao))
        parte = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(pBotao))
        parte = QStyle::SE_RadioButtonContents;
    QRect area = pBotao->style()->subElementRect(parte, &opcao, pBotao);
    // For a push button with an icon, the caption starts after the icon and a 4-pixel gap, so that
    // width is taken off the area.
    if (!pBotao->icon().isNull() && parte == QStyle::SE_PushButtonContents)
        area.setLeft(area.left() + pBotao->iconSize().width() + 4);
    return area;
}

bool EmLayout(const QWidget* pControle) {
    const QWidget* pai = pControle->parentWidget();
    return pai && pai->layout() && pai->layout()->indexOf(const_cast<QWidget*>(pControle)) >= 0;
}

} // namespace

int TAlargaControles::Falta(const QAbstractButton* pBotao) {
    const QString texto = TextoVisivel(pBotao->text());
    if (texto.isEmpty())
        return 0;
    const int largura = pBotao->fontMetrics().horizontalAdvance(texto);
    const int folga = qobject_cast<const QPushButton*>(pBotao) ? kFolga : 0;
    // Example: a push-button caption 60 px wide in a 58 px area lacks 60 + 2*3 - 58 = 8 px.
    return qMax(0, largura + 2 * folga - AreaTexto(pBotao).width());
}

int TAlargaControles::Falta(const QLabel* pRotulo) {
    if (pRotulo->wordWrap() || pRotulo->textFormat() == Qt::RichText || pRotulo->text().isEmpty())
        return 0;
    // Ampersands are dropped only when the label has a buddy, the only case in which QLabel reads
    // them as mnemonics.
    const QString texto = pRotulo->buddy() ? TextoVisivel(pRotulo->text()) : pRotulo->text();
    const QRect area = pRotulo->contentsRect().adjusted(pRotulo->margin(), 0, -pRotulo->margin(), 0);
    return qMax(0, pRotulo->fontMetrics().horizontalAdvance(texto) + qMax(0, pRotulo->indent()) - area.width());
}

void TAlargaControles::Ajustar(QWidget* pJanela) {
    for (QAbstractButton* botao : pJanela->findChildren<QAbstractButton*>()) {
        if (const int falta = Falta(botao))
            Alargar(botao, falta, false);
    }
    for (QLabel* rotulo : pJanela->findChildren<QLabel*>()) {
        if (const int falta = Falta(rotulo))
            Alargar(rotulo, falta, rotulo->alignment() & Qt::AlignRight);
    }
}

void TAlargaControles::Alargar(QWidget* pControle, int pPixels, bool pParaEsquerda) {
    const int largura = pControle->width() + pPixels;
    if (EmLayout(pControle)) {
        // A layout owns the geometry: the larger minimum makes it give the room, and the maximum
        // is raised only if it would fall below that minimum.
        pControle->setMinimumWidth(largura);
        pControle->setMaximumWidth(qMax(pControle->maximumWidth(), largura));
        return;
    }
    const QRect antes = pControle->geometry();
    if (pParaEsquerda) {
        // Moving left by as much as it widens keeps the control's right edge in place.
        pControle->setGeometry(antes.x() - pPixels, antes.y(), largura, antes.height());
        return;
    }
    pControle->setGeometry(antes.x(), antes.y(), largura, antes.height());
    QWidget* pai = pControle->parentWidget();
    if (!pai)
        return;
    // The row: siblings beside it, starting right of it and overlapping its height.
    for (QWidget* vizinho : pai->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = vizinho->geometry();
        // Example: a control at x 10 that grows by 8 moves a sibling at x 70 whose vertical span
        // overlaps it to x 78; siblings that only touch its top or bottom line stay where they
        // are.
        if (vizinho != pControle && g.x() > antes.x() && g.top() < antes.bottom() && g.bottom() > antes.top())
            vizinho->move(g.x() + pPixels, g.y());
    }
}
