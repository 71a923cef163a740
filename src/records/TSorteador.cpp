#include "records/TSorteador.h"

#include <QRandomGenerator>

int TSorteador::Indice(int pQuantidade) {
    if (pQuantidade <= 1)
        return 0;
    QRandomGenerator* sistema = QRandomGenerator::system();
    return int(IndiceUniforme(quint32(pQuantidade), [sistema] { return sistema->generate(); }));
}

quint32 TSorteador::IndiceUniforme(quint32 pQuantidade, const std::function<quint32()>& pGerador,
                                   quint64 pAmplitude) {
    if (pQuantidade <= 1)
        return 0;
    const quint64 limite = pAmplitude - pAmplitude % pQuantidade;
    quint64 bruto = pGerador();
    while (bruto >= limite)
        bruto = pGerador();
    return quint32(bruto % pQuantidade);
}
