#include "output/TProgressoJanela.h"

#include <QApplication>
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
    fJanela->setValue(0);
    fJanela->show();
    fUltimaVez.invalidate();
    QCoreApplication::processEvents();
}

// Runs step coupon by coupon, thousands a second: the screen and "Cancelar" are looked at
// a few times a second, which is all the eye sees, instead of at every step.
void TProgressoJanela::Posicionar(int pPosicao) {
    if (!fJanela)
        return;
    if (fUltimaVez.isValid() && fUltimaVez.elapsed() < kIntervaloMs && pPosicao < fJanela->maximum())
        return;
    fUltimaVez.start();
    fJanela->setValue(qBound(0, pPosicao, fJanela->maximum()));
    // setValue only lets events through when the window is modal and already visible.
    QCoreApplication::processEvents();
}

bool TProgressoJanela::Cancelado() const { return fJanela && fJanela->wasCanceled(); }

void TProgressoJanela::Terminar() {
    if (!fJanela)
        return;
    fJanela->close();
    delete fJanela.data();
}
