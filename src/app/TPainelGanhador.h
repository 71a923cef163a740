#pragma once

#include <QWidget>

class QLabel;
class TQuadroImagem;
class TSorteio;

// One entry of the winners display's grid: the winner's photo on the left, the prize's
// picture on the right, and between them the winner's name, which draw it was and the
// prize. The panel has no background of its own.
class TPainelGanhador : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLarguraImagem = 105;
    static constexpr int kAlturaImagem = 116;

    // pMargem is the space between the panel's sides and the pictures; a panel alone in
    // its row (pUnicaColuna) keeps the name a little away from the photo.
    TPainelGanhador(const TSorteio& pSorteio, const QRect& pGeometria, int pMargem, bool pUnicaColuna,
                    QWidget* pPai);

private:
    TQuadroImagem* NovaImagem(const QString& pNome, int pEsquerda);
    QLabel* NovoRotulo(const QString& pNome, const QString& pTexto, int pPontos);
    void PosicionarTextos(QLabel* pNome, QLabel* pSorteio, QLabel* pPremio, const QWidget* pFoto,
                          const QWidget* pImgPremio, bool pUnicaColuna);
};
