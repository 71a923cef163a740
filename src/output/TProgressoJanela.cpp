#include "output/TProgressoJanela.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>

TProgressoJanela::~TProgressoJanela() { Terminar(); }

void TProgressoJanela::Iniciar(const QString& pTexto, int pMaximo) {
    Terminar();
    fJanela = new QProgressDialog(pTexto, QStringLiteral("Cancelar"), 0, qMax(0, pMaximo),
                                  QApplication::activeWindow());
    fJanela->setWindowTitle(QStringLiteral("Aguarde"));
    fJanela->setWindowModality(Qt::ApplicationModal);
    fJanela->setAutoClose(false);
    fJanela->setAutoReset(false);
    fJanela->setMinimumDuration(0);
    // A bar of our own: the dialog's setValue lets events through at every step, while
    // the bar's takes the position alone.
    fBarra = new QProgressBar;
    fJanela->setBar(fBarra);
    fJanela->setRange(0, qMax(0, pMaximo));
    fJanela->setValue(0);
    fJanela->show();
    fUltimaVez.invalidate();
    QCoreApplication::processEvents();
}

// Runs step coupon by coupon, thousands a second: the screen and "Cancelar" are looked at
// a few times a second, which is all the eye sees, instead of at every step. The bar itself
// always holds the last position, so whenever it is painted or read it tells the truth.
void TProgressoJanela::Posicionar(int pPosicao) {
    if (!fJanela || !fBarra)
        return;
    fBarra->setValue(qBound(0, pPosicao, fBarra->maximum()));
    if (fUltimaVez.isValid() && fUltimaVez.elapsed() < kIntervaloMs && pPosicao < fBarra->maximum())
        return;
    fUltimaVez.start();
    QCoreApplication::processEvents();
}

bool TProgressoJanela::Cancelado() const { return fJanela && fJanela->wasCanceled(); }

void TProgressoJanela::Terminar() {
    if (!fJanela)
        return;
    fJanela->close();
    delete fJanela.data();
}
