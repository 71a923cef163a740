/*
 * Builds and reads the list of coupons eligible for a draw and fingerprints it. Script returns the
 * SELECT for a period. Ler appends the ordering and collects the codes in ascending order. Hash
 * turns that ordered list into a SHA-256 hex string, so the same rows always give the same hash
 * and the same code at each index.
 */
#include "records/TCandidatosSorteio.h"

#include "db/TQuery.h"
#include "db/TSQL.h"

#include <QCryptographicHash>

QString TPeriodoSorteio::Texto() const {
    switch (tipo) {
    case 0:
        return dia.toString(QStringLiteral("dd/MM/yyyy"));
    case 1:
        // The month is padded to two digits, so month 3 reads "03/" followed by the year.
        return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
    case 2:
        return QString::number(ano);
    default:
        return {};
    }
}

QStringList TCandidatosSorteio::Script(const TPeriodoSorteio& pPeriodo, int pAteOrdem) {
    QStringList sql{QStringLiteral("SELECT c.cps_codigo"), QStringLiteral("FROM cupomsorteio c"),
                    QStringLiteral("JOIN peshosp p ON c.psh_codigo = p.psh_codigo"),
                    QStringLiteral("AND c.esa_codigo = p.esa_codigo"),
                    QStringLiteral("LEFT JOIN sorteio s ON c.cps_codigo = s.cps_codgan")};
    // This is part of the join condition, not a filter. A draw whose record has an order at or
    // after pAteOrdem does not join, so its winner stays a candidate. For pAteOrdem 5, winners of
    // orders 1 to 4 stay out and winners of orders 5 and later come back.
    if (pAteOrdem > 0)
        sql << QStringLiteral("AND NOT EXISTS (SELECT 1 FROM atasorteio a WHERE a.sor_codigo = s.sor_codigo "
                              "AND a.ata_ordem >= %1)")
                   .arg(pAteOrdem);
    // No coupon is numbered 0 or less: such a row is a leftover, and picking it would
    // record the draw as having no winner while valid coupons existed.
    sql << QStringLiteral("WHERE c.cps_data <= p.psh_dataou") << QStringLiteral("AND s.cps_codgan IS NULL")
        << QStringLiteral("AND c.cps_codigo > 0");
    switch (pPeriodo.tipo) {
    case 0:
        sql << QStringLiteral("AND c.cps_data = ") + TSQL::AsDate(QVariant(pPeriodo.dia), "NULL");
        break;
    case 1:
        // The month alone would let the same month of every earlier year in.
        sql << QStringLiteral("AND EXTRACT(MONTH FROM cps_data) = %1").arg(pPeriodo.mes)
            << QStringLiteral("AND EXTRACT(YEAR FROM cps_data) = %1").arg(pPeriodo.ano);
        break;
    case 2:
        sql << QStringLiteral("AND EXTRACT(YEAR FROM cps_data) = %1").arg(pPeriodo.ano);
        break;
    default:
        break;
    }
    return sql;
}

TCandidatosSorteio TCandidatosSorteio::Ler(TQuery& pQry, const QStringList& pScript) {
    pQry.Close();
    pQry.SQL() = pScript;
    // The ordering is added here so that an index always counts in ascending code order.
    pQry.SQL() << QStringLiteral("ORDER BY c.cps_codigo");
    TCandidatosSorteio candidatos;
    for (pQry.Open(); !pQry.Eof(); pQry.Next())
        candidatos.fCodigos.push_back(pQry.Fields(0).AsInteger());
    pQry.Close();
    return candidatos;
}

QString TCandidatosSorteio::Hash(const std::vector<int>& pCodigos) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const int codigo : pCodigos) {
        // Each code is hashed as decimal text followed by a newline, so codes 12 and 40 hash the
        // bytes "12\n40\n".
        hash.addData(QByteArray::number(codigo));
        hash.addData(QByteArrayView("\n"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

int TCandidatosSorteio::Codigo(int pIndice) const {
    // An index outside the list, including any negative index, yields 0.
    return pIndice >= 0 && pIndice < Quantidade() ? fCodigos[size_t(pIndice)] : 0;
}
