#include "app/TGradeGanhadores.h"

TGradeGanhadores::TGradeGanhadores(int pGanhadores, QSize pArea)
    : fLinhas(pArea.height() / kAlturaEntrada), fQuantidade(pGanhadores) {
    // An area lower than one entry holds no row at all: nothing is shown rather than
    // dividing by zero.
    fColunas = fLinhas > 0 ? (pGanhadores + fLinhas - 1) / fLinhas : 0;
    const int cabem = pArea.width() / kLarguraMinima;
    if (fLinhas == 0 || cabem < fColunas) {
        fColunas = fLinhas > 0 ? cabem : 0;
        fQuantidade = fColunas * fLinhas;
    }
}

QString TGradeGanhadores::Titulo() const {
    if (fQuantidade == 1)
        return QStringLiteral("Último Ganhador");
    return QStringLiteral("Últimos %1 Ganhadores").arg(fQuantidade);
}
