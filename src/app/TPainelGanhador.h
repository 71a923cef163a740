#pragma once

#include "app/TEscalaTela.h"

#include <QWidget>

class QLabel;
class TCacheImagens;
class TQuadroImagem;
struct TGanhadorExibido;

// One entry of the winners display's grid: the winner's photo on the left, the prize's
// picture on the right, and between them the winner's name, which draw it was and the
// prize. The panel has no background of its own. Sizes are those of the 1366 x 768 screen,
// grown by the screen's scale.
class TPainelGanhador : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLarguraImagem = 105;
    static constexpr int kAlturaImagem = 116;

    // The place and the pictures' sides of the entry.
    struct TLugar {
        QRect geometria;
        int margem = 0;
        // A panel alone in its row keeps the name a little away from the photo.
        bool unicaColuna = false;
        TEscalaTela escala;
    };

    // The pictures come from the caches, now or when they are decoded.
    TPainelGanhador(const TGanhadorExibido& pGanhador, const TLugar& pLugar, const TCacheImagens& pPremios,
                    const TCacheImagens& pFotos, QWidget* pPai);

private:
    TQuadroImagem* NovaImagem(const QString& pNome, int pEsquerda);
    QLabel* NovoRotulo(const QString& pNome, const QString& pTexto);
    void PosicionarTextos(QLabel* pNome, QLabel* pSorteio, QLabel* pPremio, const QWidget* pFoto,
                          const QWidget* pImgPremio, bool pUnicaColuna);

    TEscalaTela fEscala;
};
