#pragma once

#include "DmTeste.h"

#include <QString>

// Stored coupons as the coupon generation leaves them, for the coupon windows' tests: only
// the columns the list shows, the rest left empty. pCheckIn "yyyy-mm-dd hh:mm:ss" or empty
// for none.
inline void GravarCupom(DmTeste& pDb, int pCodigo, const QString& pNome, int pConta, const QString& pCheckIn) {
    pDb.Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, cta_codigo, "
                                "cps_datacheckin) VALUES (%1, '2024-03-01', '%2', %3, %4)")
                     .arg(pCodigo)
                     .arg(pNome)
                     .arg(pConta)
                     .arg(pCheckIn.isEmpty() ? QStringLiteral("NULL") : u'\'' + pCheckIn + u'\''));
}

// A run draw whose winner is that coupon.
inline void GravarVencedor(DmTeste& pDb, int pSorteio, int pCupom) {
    pDb.Executar(QStringLiteral("INSERT INTO sorteio (sor_codigo, sor_data, sor_tipo, cps_codgan, sor_status) "
                                "VALUES (%1, '2024-03-05 20:00:00', 0, %2, 1)")
                     .arg(pSorteio)
                     .arg(pCupom));
}
