#pragma once

#include <QImage>
#include <QWidget>

// A picture holder that shows the whole picture without distorting it: a picture larger
// than the holder is scaled down to fit, a smaller one is shown at its own size. Without
// a picture it shows nothing, so the background behind it stays visible.
class TQuadroImagem : public QWidget {
    Q_OBJECT
public:
    explicit TQuadroImagem(QWidget* pPai = nullptr);

    void SetImagem(const QImage& pImagem);
    const QImage& Imagem() const { return fImagem; }

protected:
    void paintEvent(QPaintEvent* pEvento) override;

private:
    QImage fImagem;
};
