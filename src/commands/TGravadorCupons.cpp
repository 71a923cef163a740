/*
 * Writes coupon rows through the caller's query with UPDATE OR INSERT matching cps_codigo, so a
 * number written again replaces its row. The statement is built on the first Gravar and kept;
 * later calls only bind values and execute. Gravar writes nothing for a coupon without a number,
 * person or stay, and returns false. Texts are trimmed and never NULL, dates on or before the base
 * date are NULL, and the arrival is text to the second.
 */
#include "commands/TGravadorCupons.h"

#include "db/TQuery.h"
#include "records/TCupomSorteio.h"

#include <QVariant>

namespace {

const char* const kColunas[] = {"cps_codigo",   "cps_data",        "cps_nome",      "cps_fone1",
                                "cps_fone2",    "cps_email",       "cps_endereco",  "cid_codigo",
                                "pes_codigo",   "psh_codigo",      "esa_codigo",    "cps_usuarg",
                                "cps_datarg",   "cps_usuckinnome", "cps_documento", "cps_aptonum",
                                "cps_datacheckin", "cta_codigo"};

// The date serial 0 of the hotel's programs: on or before it a date means "no date".
const QDate kDataBase(1899, 12, 30);

// Drops from both ends every character with code 32 or less (space and control characters); inner
// ones stay: "  \tA b \n" gives "A b".
QString Aparar(const QString& s) {
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && s.at(ini).unicode() <= u' ')
        ++ini;
    while (fim > ini && s.at(fim - 1).unicode() <= u' ')
        --fim;
    return s.mid(ini, fim - ini);
}

// Never a null text: an empty value is stored as an empty text.
QVariant Texto(const QString& pValor) {
    const QString t = Aparar(pValor);
    // An empty or all-blank value is bound as an empty text, not as NULL.
    return t.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(t);
}

QVariant Data(const QDate& pData) {
    if (!pData.isValid() || pData <= kDataBase)
        return QVariant();
    return pData;
}

// Text the server reads as a timestamp, to the second as the literal form writes it.
QVariant DataHora(const QDateTime& pMomento) {
    // Only exactly midnight of the base date counts as empty; another time on that day is written.
    if (!pMomento.isValid() || (pMomento.date() == kDataBase && pMomento.time() == QTime(0, 0)))
        return QVariant();
    return pMomento.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

TGravadorCupons::TGravadorCupons(TQuery* pQry) : fQry(pQry) {}

void TGravadorCupons::Preparar() {
    QStringList colunas;
    QStringList parametros;
    for (const char* coluna : kColunas) {
        colunas << QLatin1StringView(coluna);
        parametros << u':' + QLatin1StringView(coluna);
    }
    fQry->Close();
    fQry->SQL() = QStringList{QStringLiteral("UPDATE OR INSERT INTO cupomsorteio ( ") + colunas.join(QStringLiteral(", ")) + u')',
                              QStringLiteral("VALUES ( ") + parametros.join(QStringLiteral(", ")) + u')',
                              QStringLiteral("MATCHING (cps_codigo)")};
    // Marks the statement as set, so later calls to Gravar do not set it again.
    fPreparado = true;
}

bool TGravadorCupons::Gravar(const TCupomSorteio& c) {
    // Checked before the statement is prepared, so a rejected coupon sends nothing to the
    // database.
    if (c.Codigo() <= 0 || c.PessoaCod() <= 0 || c.EsaCod() <= 0)
        return false;
    if (!fPreparado)
        Preparar();
    // Returns a reference to the parameter, so each assignment below sets its value.
    auto p = [this](const char* pNome) -> QVariant& { return fQry->ParamByName(QLatin1StringView(pNome)); };
    p("cps_codigo") = qint64(c.Codigo());
    p("cps_data") = Data(c.Data());
    p("cps_nome") = Texto(c.Nome());
    p("cps_fone1") = Texto(c.Telefone1());
    p("cps_fone2") = Texto(c.Telefone2());
    p("cps_email") = Texto(c.EMail());
    p("cps_endereco") = Texto(c.Endereco());
    p("cid_codigo") = c.CidadeCod() > 0 ? QVariant(qint64(c.CidadeCod())) : QVariant();
    p("pes_codigo") = qint64(c.PessoaCod());
    p("psh_codigo") = qint64(c.PshCod());
    p("esa_codigo") = qint64(c.EsaCod());
    p("cps_usuarg") = qint64(c.Usuario_RG());
    p("cps_datarg") = Data(c.Data_RG().date());
    p("cps_usuckinnome") = Texto(c.NomeUsuarioCheckIn());
    p("cps_documento") = Texto(c.Documento());
    p("cps_aptonum") = Texto(c.AptoNumero());
    p("cps_datacheckin") = DataHora(c.DataCheckIn());
    // The account is always bound as a number: an account of 0 is written as 0, not as NULL.
    p("cta_codigo") = qint64(c.ContaID());
    fQry->ExecSQL();
    return true;
}
