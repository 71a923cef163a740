/*
 * Builds a value prompt: a wrapped question, one edit field, and OK and Cancel, placed by hand
 * rather than by a layout. The constructor sets up the widgets, then Dispor sizes and places them
 * in dialog units of the dialog's font and fixes the window's size. Only after that does
 * Centralizar place the window, because it centres the size Dispor fixed.
 */
#include "output/TFPegarValor.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {
constexpr int kLarguraCliente = 180;
constexpr int kMargem = 8;
constexpr int kLarguraCampo = 164;
constexpr int kLarguraBotao = 50;
constexpr int kAlturaBotao = 14;
constexpr int kXOk = 38;
constexpr int kXCancelar = 92;
// Gaps in pixels, not dialog units: they stay the same whatever the font.
constexpr int kAbaixoTexto = 5;
constexpr int kAbaixoCampo = 15;
constexpr int kAbaixoBotoes = 13;
constexpr int kMaxCaracteres = 255;

// Rounds pValor * pMultiplicador / pDivisor to the nearest integer, halves going up. For example,
// X(50) with a letter width of 7 gives (700 + 4) / 8 = 88, where the exact value is 87.5.
int Arredondar(int pValor, int pMultiplicador, int pDivisor) {
    return (pValor * pMultiplicador * 2 + pDivisor) / (pDivisor * 2);
}
} // namespace

int TFPegarValor::TUnidades::X(int pUnidades) const {
    return Arredondar(pUnidades, LarguraMedia, 4);
}

int TFPegarValor::TUnidades::Y(int pUnidades) const { return Arredondar(pUnidades, Altura, 8); }

TFPegarValor::TUnidades TFPegarValor::UnidadesDe(const QFontMetrics& pMetrica) {
    // The average width is taken over all 52 letters. The qMax keeps each unit at least one pixel
    // even if the font reports zero.
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TUnidades u;
    u.LarguraMedia = qMax(1, pMetrica.horizontalAdvance(letras) / 52);
    u.Altura = qMax(1, pMetrica.height());
    return u;
}

TFPegarValor::TFPegarValor(const QString& pTitulo, const QString& pTexto, const QString& pValor,
                           bool pSoNumeros, QWidget* pPai)
    : QDialog(pPai), fTexto(new QLabel(pTexto, this)), fValor(new QLineEdit(pValor, this)),
      fOk(new QPushButton(QStringLiteral("OK"), this)),
      fCancelar(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(pTitulo);
    fTexto->setObjectName(QStringLiteral("lblTexto"));
    // The question is shown as typed, never read as rich text.
    fTexto->setTextFormat(Qt::PlainText);
    fTexto->setWordWrap(true);
    fValor->setObjectName(QStringLiteral("edtValor"));
    fValor->setMaxLength(kMaxCaracteres);
    // The pattern allows an empty field as well as any run of digits.
    if (pSoNumeros)
        fValor->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), fValor));
    fOk->setObjectName(QStringLiteral("btnOK"));
    // Enter in the field accepts the dialog.
    fOk->setDefault(true);
    fCancelar->setObjectName(QStringLiteral("btnCancel"));
    connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(fCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Dispor();
    Centralizar();
    fValor->selectAll();
    fValor->setFocus();
}

QString TFPegarValor::Valor() const { return fValor->text(); }

void TFPegarValor::Dispor() {
    const TUnidades u = UnidadesDe(fontMetrics());
    // The tall box (10000) lets the wrapped text take all the height it needs; only the width is
    // limited, to the field's width.
    const QRect caixaTexto = fTexto->fontMetrics().boundingRect(
        QRect(0, 0, u.X(kLarguraCampo), 10000), Qt::TextWordWrap, fTexto->text());
    // Width follows the text up to the limit; the height is the label's own wrapping.
    const int largura = qMin(caixaTexto.width() + 1, u.X(kLarguraCampo));
    fTexto->setGeometry(u.X(kMargem), u.Y(kMargem), largura,
                        qMax(caixaTexto.height(), fTexto->heightForWidth(largura)));

    // QRect::bottom() is the last pixel row, so + 1 is the first free row below the label.
    const int yCampo = fTexto->geometry().bottom() + 1 + kAbaixoTexto;
    fValor->setGeometry(u.X(kMargem), yCampo, u.X(kLarguraCampo), fValor->sizeHint().height());

    const int yBotoes = fValor->geometry().bottom() + 1 + kAbaixoCampo;
    fOk->setGeometry(u.X(kXOk), yBotoes, u.X(kLarguraBotao), u.Y(kAlturaBotao));
    fCancelar->setGeometry(u.X(kXCancelar), yBotoes, u.X(kLarguraBotao), u.Y(kAlturaBotao));

    // The width is fixed at 180 units; the height ends 13 pixels below the buttons, so a longer
    // question makes a taller dialog.
    setFixedSize(u.X(kLarguraCliente), fOk->geometry().bottom() + 1 + kAbaixoBotoes);
}

void TFPegarValor::Centralizar() {
    // Centred on the screen rather than on the owner: the prompt may come from a window
    // that sits in a corner, and the question must not be missed.
    const QScreen* tela = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    QRect area(QPoint(), size());
    area.moveCenter(tela->availableGeometry().center());
    move(area.topLeft());
}
