#include "app/TPainelGanhador.h"

#include "app/TQuadroImagem.h"
#include "records/TManipulaImagem.h"
#include "records/TSorteio.h"

#include <QLabel>

namespace {
QString TextoSorteio(const TSorteio& pSorteio) {
    return QStringLiteral("Ganhador do Sorteio ") + pSorteio.GetTipoString() + QStringLiteral(" de ") +
           pSorteio.Data().toString(QStringLiteral("dd/MM/yyyy"));
}

int Direita(const QWidget* pWidget) { return pWidget->x() + pWidget->width(); }
int Base(const QWidget* pWidget) { return pWidget->y() + pWidget->height(); }
} // namespace

TPainelGanhador::TPainelGanhador(const TSorteio& pSorteio, const QRect& pGeometria, int pMargem,
                                 bool pUnicaColuna, QWidget* pPai)
    : QWidget(pPai) {
    setGeometry(pGeometria);
    TQuadroImagem* foto = NovaImagem(QStringLiteral("imgFotoGanhador"), pMargem);
    TImagem retrato;
    TManipulaImagem::CarregarFotoPessoa(pSorteio.Cupom->PessoaCod(), retrato);
    foto->SetImagem(retrato.imagem);

    TQuadroImagem* imgPremio =
        NovaImagem(QStringLiteral("imgPremioGanhador"), width() - pMargem - kLarguraImagem);
    const TPremio* premio = pSorteio.Premio();
    if (premio)
        imgPremio->SetImagem(premio->Imagem().imagem);

    QLabel* nome = NovoRotulo(QStringLiteral("lblNomeGanhador"), pSorteio.ganhador(), 18);
    QLabel* sorteio = NovoRotulo(QStringLiteral("lblSorteioGanhador"), TextoSorteio(pSorteio), 12);
    QLabel* textoPremio = NovoRotulo(QStringLiteral("lblPremioGanhador"),
                                     QStringLiteral("Prêmio:\n") + (premio ? premio->descricao() : QString()), 10);
    PosicionarTextos(nome, sorteio, textoPremio, foto, imgPremio, pUnicaColuna);
}

TQuadroImagem* TPainelGanhador::NovaImagem(const QString& pNome, int pEsquerda) {
    auto* imagem = new TQuadroImagem(this);
    imagem->setObjectName(pNome);
    imagem->setGeometry(pEsquerda, height() / 2 - kAlturaImagem / 2, kLarguraImagem, kAlturaImagem);
    return imagem;
}

QLabel* TPainelGanhador::NovoRotulo(const QString& pNome, const QString& pTexto, int pPontos) {
    auto* rotulo = new QLabel(pTexto, this);
    rotulo->setObjectName(pNome);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    fonte.setPointSize(pPontos);
    rotulo->setFont(fonte);
    rotulo->adjustSize();
    return rotulo;
}

void TPainelGanhador::PosicionarTextos(QLabel* pNome, QLabel* pSorteio, QLabel* pPremio, const QWidget* pFoto,
                                       const QWidget* pImgPremio, bool pUnicaColuna) {
    const int esquerda = Direita(pFoto) + (pUnicaColuna ? 7 : 0);
    pNome->move(esquerda, pFoto->y());
    // A long name stops short of the prize's picture instead of running under it.
    const int limite = pImgPremio->x() - 5;
    if (Direita(pNome) > limite)
        pNome->resize(qMax(0, limite - esquerda), pNome->height());
    pSorteio->move(esquerda, Base(pNome) + 3);
    pPremio->move(pImgPremio->x() - 7 - pPremio->width(), Base(pImgPremio) - pPremio->height());
}
