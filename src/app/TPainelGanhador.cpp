/*
 * Builds one winner's panel in a fixed order: the photo frame at the left margin, the prize frame
 * at the right margin, then the three labels, whose fonts and places are worked out from the two
 * frames' final geometry. Every size goes through the screen's scale, so the same layout grows
 * with a larger screen. The frames follow the image caches, so a picture decoded later still
 * appears without rebuilding the panel.
 */
#include "app/TPainelGanhador.h"

#include "app/TAjusteTexto.h"
#include "app/TCacheImagens.h"
#include "app/TGanhadorExibido.h"
#include "app/TQuadroImagem.h"

#include <QLabel>

namespace {
int Direita(const QWidget* pWidget) { return pWidget->x() + pWidget->width(); }
int Base(const QWidget* pWidget) { return pWidget->y() + pWidget->height(); }

constexpr double kPontosNome = 18;
constexpr double kPontosSorteio = 12;
constexpr double kPontosPremio = 10;
} // namespace

TPainelGanhador::TPainelGanhador(const TGanhadorExibido& pGanhador, const TLugar& pLugar,
                                 const TCacheImagens& pPremios, const TCacheImagens& pFotos, QWidget* pPai)
    : QWidget(pPai), fEscala(pLugar.escala) {
    setGeometry(pLugar.geometria);
    TQuadroImagem* foto = NovaImagem(QStringLiteral("imgFotoGanhador"), pLugar.margem);
    foto->SetSilhueta(!pGanhador.comFoto);
    if (pGanhador.comFoto)
        foto->Acompanhar(pFotos, pGanhador.pessoa);

    // The prize frame's right edge sits one margin from the panel's right edge: width 639, margin
    // 25 and scale 1 give 639 - 25 - 105 = 509.
    TQuadroImagem* imgPremio =
        NovaImagem(QStringLiteral("imgPremioGanhador"), width() - pLugar.margem - fEscala(kLarguraImagem));
    if (pGanhador.premioComImagem)
        imgPremio->Acompanhar(pPremios, pGanhador.premio);

    QLabel* nome = NovoRotulo(QStringLiteral("lblNomeGanhador"), pGanhador.ganhador);
    QLabel* sorteio = NovoRotulo(QStringLiteral("lblSorteioGanhador"), pGanhador.textoSorteio);
    QLabel* premio = NovoRotulo(QStringLiteral("lblPremioGanhador"), QStringLiteral("Prêmio:\n") + pGanhador.descricao);
    PosicionarTextos(nome, sorteio, premio, foto, imgPremio, pLugar.unicaColuna);
}

TQuadroImagem* TPainelGanhador::NovaImagem(const QString& pNome, int pEsquerda) {
    auto* imagem = new TQuadroImagem(this);
    imagem->setObjectName(pNome);
    const int altura = fEscala(kAlturaImagem);
    // Centred vertically: a panel 173 high and a frame 116 high give a top of 86 - 58 = 28.
    imagem->setGeometry(pEsquerda, height() / 2 - altura / 2, fEscala(kLarguraImagem), altura);
    imagem->SetEscala(fEscala.Fator());
    return imagem;
}

QLabel* TPainelGanhador::NovoRotulo(const QString& pNome, const QString& pTexto) {
    auto* rotulo = new QLabel(pTexto, this);
    rotulo->setObjectName(pNome);
    return rotulo;
}

void TPainelGanhador::PosicionarTextos(QLabel* pNome, QLabel* pSorteio, QLabel* pPremio, const QWidget* pFoto,
                                       const QWidget* pImgPremio, bool pUnicaColuna) {
    // The texts start at the photo's right edge, with 7 scaled pixels more when the panel is alone
    // in its row.
    const int esquerda = Direita(pFoto) + (pUnicaColuna ? fEscala(7) : 0);
    // A long name stops short of the prize's picture instead of running under it, and its
    // font gets smaller rather than the name being cut.
    const int largura = qMax(0, pImgPremio->x() - fEscala(5) - esquerda);
    // Point sizes are multiplied by the screen's scale before they become pixels, so text grows
    // with the pictures.
    auto pixels = [this](QLabel* pRotulo, double pPontos) {
        return TAjusteTexto::Pixels(pRotulo, pPontos * fEscala.Fator());
    };
    // The name may take up to half the photo's height and the draw's line a third, both shrinking
    // their font to fit.
    TAjusteTexto::Ajustar(pNome, pixels(pNome, kPontosNome), true, QSize(largura, pFoto->height() / 2));
    pNome->move(esquerda, pFoto->y());
    TAjusteTexto::Ajustar(pSorteio, pixels(pSorteio, kPontosSorteio), true, QSize(largura, pFoto->height() / 3));
    // Placed from the name's bottom, so it depends on the height the name got after fitting.
    pSorteio->move(esquerda, Base(pNome) + fEscala(3));
    // The prize's text keeps clear of the photo on its left and of the picture's top.
    pPremio->setWordWrap(true);
    // Leaves 7 scaled pixels on each side: prize frame at 509 and photo ending at 130 give 509 - 7
    // - 130 - 7 = 365; qMax keeps a crowded panel at zero rather than negative.
    const int larguraPremio = qMax(0, pImgPremio->x() - fEscala(7) - Direita(pFoto) - fEscala(7));
    TAjusteTexto::Ajustar(pPremio, pixels(pPremio, kPontosPremio), true, QSize(larguraPremio, pImgPremio->height()));
    // Right-aligned 7 scaled pixels before the prize picture and bottom-aligned with it.
    pPremio->move(pImgPremio->x() - fEscala(7) - pPremio->width(), Base(pImgPremio) - pPremio->height());
}
