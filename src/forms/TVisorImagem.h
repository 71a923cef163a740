#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture centred in the control, made smaller without distortion when it does not
// fit (never larger: a small picture keeps its sharpness).
class TVisorImagem : public QWidget {
    Q_OBJECT
public:
    explicit TVisorImagem(QWidget* pPai = nullptr);

    const QImage& Imagem() const { return fImagem; }
    void SetImagem(const QImage& pImagem);
    // Where the picture is drawn; empty when there is none.
    QRect AreaDesenho() const;

protected:
    void paintEvent(QPaintEvent* pEvento) override;

private:
    QImage fImagem;
};
