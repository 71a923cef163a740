#pragma once

#include <QImage>
#include <QMetaObject>
#include <QWidget>

class TCacheImagens;

// A picture holder that shows the whole picture without distorting it: a picture larger
// than the holder is scaled down to fit, a smaller one is shown at its own size times the
// screen's scale. Without a picture it shows nothing, so the background behind it stays
// visible, unless it stands for a person: then it shows a neutral figure, so that a winner
// without a photo does not look like a gap in the screen.
class TQuadroImagem : public QWidget {
    Q_OBJECT
public:
    explicit TQuadroImagem(QWidget* pPai = nullptr);

    void SetImagem(const QImage& pImagem);
    const QImage& Imagem() const { return fImagem; }
    // Shows the cache's picture of pCodigo, now if it is decoded, or as soon as it is.
    void Acompanhar(const TCacheImagens& pCache, int pCodigo);
    // The neutral figure in place of a missing photo.
    void SetSilhueta(bool pSilhueta);
    bool Silhueta() const { return fSilhueta; }
    void SetEscala(double pEscala);

protected:
    void paintEvent(QPaintEvent* pEvento) override;

private:
    void Mostrar(const QImage& pImagem);
    void PintarSilhueta(QPainter& pPainter) const;

    QImage fImagem;
    bool fSilhueta = false;
    double fEscala = 1.0;
    QMetaObject::Connection fAcompanhamento;
};
