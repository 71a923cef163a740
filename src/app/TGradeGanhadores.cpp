#include "app/TGradeGanhadores.h"

TGradeGanhadores::TGradeGanhadores(int pGanhadores, QSize pArea, const TEscalaTela& pEscala)
    : fEscala(pEscala), fAlturaEntrada(pEscala(kAlturaEntrada)), fLinhas(pArea.height() / fAlturaEntrada),
      fQuantidade(pGanhadores) {
    // An area lower than one entry holds no row at all: nothing is shown rather than
    // dividing by zero.
    fColunas = fLinhas > 0 ? (pGanhadores + fLinhas - 1) / fLinhas : 0;
    const int cabem = pArea.width() / pEscala(kLarguraMinima);
    if (fLinhas == 0 || cabem < fColunas) {
        fColunas = fLinhas > 0 ? cabem : 0;
        fQuantidade = fColunas * fLinhas;
    }
}

int TGradeGanhadores::Capacidade(QSize pArea, const TEscalaTela& pEscala) {
    return (pArea.height() / pEscala(kAlturaEntrada)) * (pArea.width() / pEscala(kLarguraMinima));
}

QString TGradeGanhadores::Titulo() const {
    if (fQuantidade == 1)
        return QStringLiteral("Último Ganhador");
    return QStringLiteral("Últimos %1 Ganhadores").arg(fQuantidade);
}
