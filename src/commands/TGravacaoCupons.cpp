/*
 * Writes a run's coupons with one INSERT whose parameters are bound coupon by coupon. The
 * constructor borrows a query on the same transaction as the query it is given and sets the
 * statement once. Gravar only binds values and executes, so the values are converted here the way
 * the record's own write stores them: texts through the SQL layer's literal form, dates on or
 * before the base date as NULL, and the arrival as text to the second.
 */
#include "commands/TGravacaoCupons.h"

#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TValorData.h"
#include "records/TCupomSorteio.h"

#include <QVariant>

namespace {

// Each column name is also its parameter name; Comando and Gravar must name the same columns.
const char* const kColunas[] = {
    "cps_codigo",  "cps_data",        "cps_nome",      "cps_fone1",   "cps_fone2",       "cps_email",
    "cps_endereco", "cid_codigo",     "pes_codigo",    "psh_codigo",  "esa_codigo",      "cps_usuarg",
    "cps_datarg",  "cps_usuckinnome", "cps_documento", "cps_aptonum", "cps_datacheckin", "cta_codigo"};

// The text a literal would carry: trimmed as the SQL layer trims it.
QVariant Texto(const QString& pValor) {
    // ToStr gives a quoted literal; mid(1, size - 2) drops the outer quotes and doubled quotes
    // become single again: the literal 'it''s' gives it's.
    const QString literal = TSQL::ToStr(pValor, false, 0, false);
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// A day on or before the base date is the "empty" date, stored as NULL.
QVariant Dia(const QDate& pDia) {
    return pDia.isValid() && pDia > TValorData::DataBase() ? QVariant(pDia) : QVariant();
}

QVariant Momento(const QDateTime& pMomento) {
    // Seconds only; any milliseconds are dropped.
    return pMomento.isValid() ? QVariant(pMomento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) : QVariant();
}

} // namespace

// The writes share the selection's transaction, so they commit or roll back with the whole run.
TGravacaoCupons::TGravacaoCupons(TQuery* pNaTransacao) : fQry(Dm().GetQuery(pNaTransacao->Transaction())) {
    fQry->SQL() = Comando();
}

TGravacaoCupons::~TGravacaoCupons() = default;

// A plain INSERT: every number comes fresh from the generator, and should one be taken
// already the write fails instead of overwriting another guest's coupon.
QStringList TGravacaoCupons::Comando() {
    QStringList colunas;
    QStringList valores;
    for (const char* coluna : kColunas) {
        colunas << QLatin1StringView(coluna);
        valores << u':' + QLatin1StringView(coluna);
    }
    return {QStringLiteral("INSERT INTO cupomsorteio (") + colunas.join(QStringLiteral(", ")) + u')',
            QStringLiteral("VALUES (") + valores.join(QStringLiteral(", ")) + u')'};
}

void TGravacaoCupons::Gravar(const TCupomSorteio& c) {
    TQuery& q = *fQry;
    q.ParamByName(QStringLiteral("cps_codigo")) = qint64(c.Codigo());
    q.ParamByName(QStringLiteral("cps_data")) = Dia(c.Data());
    q.ParamByName(QStringLiteral("cps_nome")) = Texto(c.Nome());
    q.ParamByName(QStringLiteral("cps_fone1")) = Texto(c.Telefone1());
    q.ParamByName(QStringLiteral("cps_fone2")) = Texto(c.Telefone2());
    q.ParamByName(QStringLiteral("cps_email")) = Texto(c.EMail());
    q.ParamByName(QStringLiteral("cps_endereco")) = Texto(c.Endereco());
    // A city code of 0 or less is stored as NULL.
    q.ParamByName(QStringLiteral("cid_codigo")) = c.CidadeCod() > 0 ? QVariant(qint64(c.CidadeCod())) : QVariant();
    q.ParamByName(QStringLiteral("pes_codigo")) = qint64(c.PessoaCod());
    q.ParamByName(QStringLiteral("psh_codigo")) = qint64(c.PshCod());
    q.ParamByName(QStringLiteral("esa_codigo")) = qint64(c.EsaCod());
    q.ParamByName(QStringLiteral("cps_usuarg")) = qint64(c.Usuario_RG());
    q.ParamByName(QStringLiteral("cps_datarg")) = Dia(c.Data_RG().date());
    q.ParamByName(QStringLiteral("cps_usuckinnome")) = Texto(c.NomeUsuarioCheckIn());
    q.ParamByName(QStringLiteral("cps_documento")) = Texto(c.Documento());
    q.ParamByName(QStringLiteral("cps_aptonum")) = Texto(c.AptoNumero());
    q.ParamByName(QStringLiteral("cps_datacheckin")) = Momento(c.DataCheckIn());
    q.ParamByName(QStringLiteral("cta_codigo")) = qint64(c.ContaID());
    q.ExecSQL();
}
