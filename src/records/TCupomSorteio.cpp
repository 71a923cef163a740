/*
 * Builds draw coupons and writes them to cupomsorteio. The full constructor sets the stay's keys,
 * then copies the guest's name, phones, e-mail, address, city and document from the pessoa row
 * through CarregarDadosPessoa, using the record's query. Editar takes a new number from
 * GEN_CUPOMSORTEIO when the coupon has none, then upserts every column in kColunas order with the
 * values Valores builds in that same order. SetaClasseDB reads a stored coupon back, and
 * ExcluirPeloEsaCodigo deletes every coupon of one room occupancy.
 */
#include "records/TCupomSorteio.h"

#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "util/TRelogio.h"

namespace {
// Column order of Editar's statement: 17 columns after cps_codigo. Valores returns exactly one
// value per column, in this order, so any change here must be made there too.
const char* const kColunas[] = {
    "cps_data",        "cps_nome",      "cps_fone1",   "cps_fone2",       "cps_email",  "cps_endereco",
    "cid_codigo",      "pes_codigo",    "psh_codigo",  "esa_codigo",      "cps_usuarg", "cps_datarg",
    "cps_usuckinnome", "cps_documento", "cps_aptonum", "cps_datacheckin", "cta_codigo"};

// The qint64 cast selects TSQL's integer form, so codes are written as plain numeric literals.
QString Inteiro(int pValor) {
    return TSQL::ToStr(qint64(pValor), false);
}
QString Texto(const QString& pValor) {
    return TSQL::ToStr(pValor, false, 0, false);
}
} // namespace

TCupomSorteio::TCupomSorteio(TQuery* pQry) : TBase2(pQry) {
    // Clearing also dates the coupon today and stamps registration and check-in with the current
    // time.
    Limpar();
}

TCupomSorteio::TCupomSorteio(int pCupCodigo, TQuery* pQry) : TCupomSorteio(pQry) {
    // Only the number is set and nothing is read. The other fields keep their cleared values until
    // SetaClasseDB fills them.
    cps_codigo = pCupCodigo;
}

TCupomSorteio::TCupomSorteio(int pUsuaRG, int pPesCod, int pPshCod, int pEsaCod, int pCtaCod,
                             const QDate& pData, const QDateTime& pDataChkIn, const QString& pNumApto,
                             const QString& pNomeUsuChkIn, TQuery* pQry)
    : TCupomSorteio(pQry) {
    cps_usuarg = pUsuaRG;
    pes_codigo = pPesCod;
    psh_codigo = pPshCod;
    esa_codigo = pEsaCod;
    cps_data = pData;
    cps_datacheckin = pDataChkIn;
    cps_aptonum = pNumApto;
    cta_codigo = pCtaCod;
    cps_usuckinnome = pNomeUsuChkIn;
    // Runs a SELECT on Qry() during construction, so pes_codigo must already be set. It overwrites
    // name, phones, e-mail, address, city and document.
    CarregarDadosPessoa();
}

QString TCupomSorteio::Condicao() const {
    return QStringLiteral("WHERE cps_codigo = %1").arg(cps_codigo);
}

void TCupomSorteio::Limpar() {
    TBase2::Limpar();
    cps_codigo = 0;
    cps_data = TRelogio::Hoje();
    cps_nome.clear();
    cps_fone1.clear();
    cps_fone2.clear();
    cps_email.clear();
    cps_endereco.clear();
    cps_usuarg = cid_codigo = pes_codigo = psh_codigo = esa_codigo = 0;
    cps_datarg = TRelogio::Agora();
    cps_usuckinnome.clear();
    cps_documento.clear();
    cps_aptonum.clear();
    cps_datacheckin = TRelogio::Agora();
    cta_codigo = 0;
}

void TCupomSorteio::SetaClasseDB(const TQuery& pDS) {
    TBase2::SetaClasseDB(pDS);
    auto campo = [&pDS](const char* pNome) { return pDS.FieldByName(QLatin1StringView(pNome)); };
    // Every column of the row is read back, including the ones Editar never lists, such as
    // cps_codigo.
    cps_codigo = campo("cps_codigo").AsInteger();
    cps_usuarg = campo("cps_usuarg").AsInteger();
    cid_codigo = campo("cid_codigo").AsInteger();
    pes_codigo = campo("pes_codigo").AsInteger();
    psh_codigo = campo("psh_codigo").AsInteger();
    esa_codigo = campo("esa_codigo").AsInteger();
    cta_codigo = campo("cta_codigo").AsInteger();
    cps_nome = campo("cps_nome").AsString();
    cps_fone1 = campo("cps_fone1").AsString();
    cps_fone2 = campo("cps_fone2").AsString();
    cps_email = campo("cps_email").AsString();
    cps_endereco = campo("cps_endereco").AsString();
    cps_documento = campo("cps_documento").AsString();
    cps_aptonum = campo("cps_aptonum").AsString();
    cps_usuckinnome = campo("cps_usuckinnome").AsString();
    cps_data = campo("cps_data").AsDate();
    cps_datarg = campo("cps_datarg").AsDateTime();
    cps_datacheckin = campo("cps_datacheckin").AsDateTime();
}

void TCupomSorteio::CarregarDadosPessoa() {
    TQuery* q = Qry();
    q->Close();
    q->SQL() = QStringList{QStringLiteral("SELECT pes_nome"),
                           QStringLiteral(", cid_codigo"),
                           QStringLiteral(", pes_endere"),
                           QStringLiteral(", pes_fonere"),
                           QStringLiteral(", pes_foneco"),
                           QStringLiteral(", pes_fonece"),
                           QStringLiteral(", pes_fax"),
                           QStringLiteral(", pes_email"),
                           QStringLiteral(", pes_cnpjf"),
                           QStringLiteral("FROM pessoa"),
                           QStringLiteral("WHERE pes_codigo = %1").arg(pes_codigo)};
    q->Open();
    auto texto = [q](const char* pNome) { return q->FieldByName(QLatin1StringView(pNome)).AsString(); };
    // Every copied text is trimmed, so leading and trailing blanks never reach the coupon.
    cps_nome = texto("pes_nome").trimmed();
    cps_fone1 = texto("pes_fonere").trimmed();
    // The second phone is the first of mobile, business and fax that the hotel filled in.
    QString fone2 = texto("pes_fonece");
    // The empty check runs before trimming, so a phone of only spaces is chosen and then trims to
    // empty. Example: pes_fonece empty, pes_foneco "3333-1111": cps_fone2 becomes "3333-1111".
    if (fone2.isEmpty())
        fone2 = texto("pes_foneco");
    if (fone2.isEmpty())
        fone2 = texto("pes_fax");
    cps_fone2 = fone2.trimmed();
    cps_email = texto("pes_email").trimmed();
    cps_endereco = texto("pes_endere").trimmed();
    // The city stays an integer code; 0 stands for no city.
    cid_codigo = q->FieldByName(QStringLiteral("cid_codigo")).AsInteger();
    cps_documento = texto("pes_cnpjf").trimmed();
}

QStringList TCupomSorteio::Valores() const {
    // A city code of 0 or below is written as SQL null, not as a number: 0 gives "null", while
    // 3550 gives "3550".
    const QString cidade = cid_codigo > 0 ? QString::number(cid_codigo) : QStringLiteral("null");
    return {TSQL::AsDate(QVariant(cps_data), "NULL"),
            Texto(cps_nome),
            Texto(cps_fone1),
            Texto(cps_fone2),
            Texto(cps_email),
            Texto(cps_endereco),
            cidade,
            Inteiro(pes_codigo),
            Inteiro(psh_codigo),
            Inteiro(esa_codigo),
            Inteiro(cps_usuarg),
            TSQL::AsDate(QVariant(cps_datarg), "NULL"),
            Texto(cps_usuckinnome),
            Texto(cps_documento),
            Texto(cps_aptonum),
            TSQL::AsDateTime(QVariant(cps_datacheckin), "NULL"),
            Inteiro(cta_codigo)};
}

void TCupomSorteio::Editar() {
    // A coupon without person or occupancy returns silently: no number is taken and nothing is
    // written.
    if (pes_codigo <= 0 || esa_codigo <= 0)
        return;
    if (cps_codigo == 0)
        cps_codigo =
            Dm().GetCod(QStringLiteral("SELECT GEN_ID(GEN_CUPOMSORTEIO, 1) FROM rdb$database")).toInt();
    // MATCHING (cps_codigo) rewrites the coupon with this number if it exists and inserts it
    // otherwise.
    QStringList sql{QStringLiteral("UPDATE OR INSERT INTO"), Tabela() + QStringLiteral(" ( cps_codigo")};
    for (const char* coluna : kColunas)
        sql << QStringLiteral(", ") + QLatin1StringView(coluna);
    sql << QStringLiteral(")") << QStringLiteral("VALUES ( ") + Inteiro(cps_codigo);
    for (const QString& valor : Valores())
        sql << QStringLiteral(", ") + valor;
    sql << QStringLiteral(")") << QStringLiteral("MATCHING (cps_codigo)");
    TQuery* q = Qry();
    q->Close();
    q->SQL() = sql;
    // No commit is made here; the statement stays in the query's transaction.
    q->ExecSQL();
}

void TCupomSorteio::Incluir() {
    // Runs TBase2's inclusion step first, then the same upsert as an edit.
    TBase2::Incluir();
    Editar();
}

QString TCupomSorteio::PegarNome(qint64 pCps_codigo) {
    // Returns the name kept on the coupon as it was copied when the coupon was made, not the
    // current pessoa name.
    return Dm()
        .GetCod(QStringLiteral("SELECT cps_nome FROM cupomsorteio WHERE cps_codigo = ") +
                TSQL::ToStr(pCps_codigo, false))
        .toString();
}

void TCupomSorteio::ExcluirPeloEsaCodigo(TQuery* pQry, int pEsa_codigo) {
    // Deletes every coupon of occupancy pEsa_codigo on the given query, without committing.
    pQry->Close();
    pQry->SQL() =
        QStringList{QStringLiteral("DELETE FROM cupomsorteio"),
                    QStringLiteral(" WHERE esa_codigo = ") + TSQL::ToStr(qint64(pEsa_codigo), false)};
    pQry->ExecSQL();
}
