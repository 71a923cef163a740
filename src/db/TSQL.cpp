/*
 * Turns program values into Firebird SQL literal text, with no state beyond a few constants set at
 * load. Each public overload either forwards to another one (int to qint64, char* decoded from
 * UTF-8, ToStr to AsString or AsInteger) or reduces its input to a typed value through TValorData
 * or TString and passes it to a small helper. Aparar trims, Aspas quotes, FormatoData and
 * FormatoHora write fixed digit forms, FormatarReal rounds, and the OrPadrao helpers decide when
 * the caller's default replaces the value. Range forms join two literals with Entre, and list
 * forms map Literais over the values and then either join them or split them into IN groups.
 */
#include "db/TSQL.h"

#include "db/IItensMarcaveis.h"
#include "db/TValorData.h"
#include "util/EConversao.h"
#include "util/TString.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Set once at static initialisation; DataOuPadrao treats any date up to this one as empty, and
// CastAsDate(QDate) writes it as its default.
const QDate kDataBase = TValorData::DataBase();
// Firebird refuses an IN list of more values than this.
constexpr int kMaxPorGrupo = 1500;
// Cast compares trimmed, upper-cased text against this constant, so it must stay in upper case.
const QString kNull = QStringLiteral("NULL");

// Blanks and every control character, which hotel data pasted from other programs carries.
bool Aparavel(QChar c) {
    // Covers U+0000 to U+0020, meaning the space and the C0 controls; DEL and no-break space are
    // kept.
    return c.unicode() <= u' ';
}

// Moves two indices inward and copies once with mid; all-blank input leaves ini equal to fim and
// returns an empty string.
QString Aparar(const QString& s) {
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && Aparavel(s.at(ini)))
        ++ini;
    while (fim > ini && Aparavel(s.at(fim - 1)))
        --fim;
    return s.mid(ini, fim - ini);
}

// Doubles inner quotes before wrapping, so O'Brien becomes 'O''Brien'.
QString Aspas(QString s) {
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Only pads: a number wider than largura is written in full.
QString Digitos(int n, int largura) {
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

// Month first, so day 5 of month 3 is written 03/05/ followed by the four-digit year.
QString FormatoData(QDate d) {
    return Digitos(d.month(), 2) + u'/' + Digitos(d.day(), 2) + u'/' + Digitos(d.year(), 4);
}

// Whole seconds only; milliseconds are dropped.
QString FormatoHora(QTime t) {
    return Digitos(t.hour(), 2) + u':' + Digitos(t.minute(), 2) + u':' + Digitos(t.second(), 2);
}

// Rounds on the value's 15 significant digits, so that 1.005 reads as the 1.005 the user
// typed and not as the binary 1.00499..., then half away from zero, as money is rounded.
QString FormatarReal(double v, int casas) {
    if (!std::isfinite(v))
        throw EConversao(QStringLiteral("O valor numérico não é finito"));
    // Negative counts act as 0, and the upper bound keeps the power of ten exact in a double.
    casas = std::clamp(casas, 0, 18);
    const double escalado = v * std::pow(10.0, casas);
    // The negated test also sends an overflowed, infinite product here, since infinity is not
    // below 1e15.
    if (!(std::fabs(escalado) < 1e15))
        return QString::number(v, 'f', casas); // beyond double precision: nothing to round
    // Trace for 1.005 with 2 decimals: the product is 100.49999…, the 15-digit text reads "100.5",
    // std::round gives 101, and the result is 1.01.
    const double r = std::round(QString::number(escalado, 'g', 15).toDouble());
    // Padding to casas+1 digits leaves a digit before the point, so 0.05 with 2 decimals gives
    // "005" and then "0.05".
    QString digitos = QString::number(std::fabs(r), 'f', 0).rightJustified(casas + 1, u'0');
    if (casas > 0)
        digitos.insert(digitos.size() - casas, u'.');
    // A tiny negative such as -0.004 rounds to -0.0, which is not below zero, so it prints "0.00"
    // without a sign.
    return r < 0 ? u'-' + digitos : digitos;
}

// Only the date form applies the base-date threshold; the time and date-time forms rely on the
// vazio flag alone.
QString DataOuPadrao(const TValorData& v, const QString& ADefault) {
    if (v.vazio || v.data <= kDataBase)
        return ADefault;
    return Aspas(FormatoData(v.data));
}

QString HoraOuPadrao(const TValorData& v, const QString& ADefault) {
    return v.vazio ? ADefault : Aspas(FormatoHora(v.hora));
}

QString DataHoraOuPadrao(const TValorData& v, const QString& ADefault) {
    return v.vazio ? ADefault : Aspas(FormatoData(v.data) + u' ' + FormatoHora(v.hora));
}

// Only the two bounds joined with AND; the caller writes the BETWEEN keyword.
QString Entre(const QString& a, const QString& b) {
    return a + QStringLiteral(" AND ") + b;
}

// Trace: 3200 values give groups of 1500, 1500 and 200, written as "(F IN (...) OR F IN (...) OR F
// IN (...))"; the parentheses keep the OR from mixing with a surrounding AND.
QString PredicadoIn(const QString& AField, const QStringList& literais) {
    QStringList grupos;
    for (qsizetype i = 0; i < literais.size(); i += kMaxPorGrupo)
        grupos << AField + QStringLiteral(" IN (") + literais.mid(i, kMaxPorGrupo).join(u", ") + u')';
    if (grupos.isEmpty())
        return AField + QStringLiteral(" IN ()");
    const QString todos = grupos.join(QStringLiteral(" OR "));
    return grupos.size() > 1 ? u'(' + todos + u')' : todos;
}

// Each element passes the single-value rules, so with ADefaultNull a blank element becomes NULL
// inside the list.
QStringList Literais(const QStringList& valores, bool ADefaultNull, int pTamanho, bool pDireita) {
    QStringList saida;
    saida.reserve(valores.size());
    for (const QString& v : valores)
        saida << TSQL::AsString(v, ADefaultNull, pTamanho, pDireita);
    return saida;
}

QStringList Literais(const QList<qint64>& valores, bool ADefaultNull) {
    QStringList saida;
    saida.reserve(valores.size());
    for (qint64 v : valores)
        saida << TSQL::ToStr(v, ADefaultNull);
    return saida;
}

// Read through text, so "12.5" or unreadable text fails toLongLong and yields 0 instead of
// raising.
qint64 InteiroDeVariant(const QVariant& v) {
    bool ok = false;
    const qint64 n = Aparar(TString::VarParaTexto(v)).toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// ---- Strings ----

QString TSQL::AsString(const QString& AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    // Trims again after cutting, because the cut can leave blanks at the new edge: "ab cd" cut to
    // 3 from the left gives "ab " and then "ab".
    QString s = Aparar(AValue);
    if (pTamanho > 0 && !pDireitaParaEsquerda)
        s = Aparar(s.left(pTamanho));
    else if (pTamanho > 0 && s.size() > pTamanho)
        s = Aparar(s.right(pTamanho));
    // Tested after trimming and cutting, so text that is only blanks counts as empty.
    if (ADefaultNull && s.isEmpty())
        return kNull;
    return Aspas(s);
}

QString TSQL::AsString(const char* AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    return AsString(QString::fromUtf8(AValue), ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

QString TSQL::AsString(const QVariant& AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    return AsString(TString::VarParaTexto(AValue), ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

// The digits are cut like text: 12345 with pTamanho 3 from the right gives '345'. Zero gives the
// non-empty '0', never NULL.
QString TSQL::AsString(qint64 AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    return AsString(QString::number(AValue), ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

QString TSQL::ToStr(const QString& AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    return AsString(AValue, ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

QString TSQL::ToStr(const char* AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    return AsString(AValue, ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

// ---- Integers ----

QString TSQL::ToStr(qint64 AValue, bool ADefaultNull) {
    // Negative values keep their sign; only exactly 0 is affected by ADefaultNull.
    return ADefaultNull && AValue == 0 ? kNull : QString::number(AValue);
}

QString TSQL::ToStr(int AValue, bool ADefaultNull) {
    return ToStr(static_cast<qint64>(AValue), ADefaultNull);
}

QString TSQL::AsInteger(const QVariant& AValue, bool ADefaultNull) {
    return ToStr(InteiroDeVariant(AValue), ADefaultNull);
}

// Not parenthesised; the caller supplies the brackets around the list.
QString TSQL::AsInteger(const QList<qint64>& AValues, bool ADefaultNull) {
    return Literais(AValues, ADefaultNull).join(u", ");
}

QString TSQL::ToStr(const QList<qint64>& AValues, bool ADefaultNull) {
    return AsInteger(AValues, ADefaultNull);
}

QString TSQL::AsInteger(const QVariant& AValue, const QStringList& AStringValues) {
    return ToStr(InteiroDeVariant(AValue), AStringValues);
}

// An index outside the list gives NULL: still a valid SQL value, and plainly no match.
QString TSQL::ToStr(qint64 AValue, const QStringList& AStringValues) {
    // The element is returned as stored, so the strings must already be valid SQL, such as quoted
    // text or a number.
    if (AValue < 0 || AValue >= AStringValues.size())
        return kNull;
    return AStringValues.at(AValue);
}

// ---- Reals and Booleans ----

QString TSQL::AsFloat(const QVariant& AValue, int pCasasDecimais, bool ADefaultNull) {
    return ToStr(TValorData::DeVariantReal(AValue), pCasasDecimais, ADefaultNull);
}

QString TSQL::ToStr(double AValue, int pCasasDecimais, bool ADefaultNull) {
    // -0.0 compares equal to 0, so it also becomes NULL here.
    if (ADefaultNull && AValue == 0)
        return kNull;
    return FormatarReal(AValue, pCasasDecimais);
}

QString TSQL::AsBoolean(const QVariant& AValue) {
    // QVariant::toBool decides the truth value, and the result is written as 1 or 0.
    return ToStr(AValue.toBool());
}

QString TSQL::ToStr(bool AValue) {
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

// ---- Dates and times ----

QString TSQL::AsFormatDateTime(const QString& AFormat, const QVariant& AValue, const QString& ADefault) {
    // The separators follow AFormat here, not the fixed month-first form used by the other date
    // functions.
    const TValorData v = TValorData::DeVariant(AValue);
    if (v.vazio)
        return ADefault;
    // UTC: a wall-clock time that a daylight-saving change skips must still print as given.
    return Aspas(QDateTime(v.data, v.hora, Qt::UTC).toString(AFormat));
}

// ADefault is not quoted, so callers pass it ready to use, for example NULL or a quoted literal.
QString TSQL::AsDate(const QVariant& AValue, const QString& ADefault) {
    return DataOuPadrao(TValorData::DeVariant(AValue), ADefault);
}

QString TSQL::AsDate(const QVariant& AValue, const char* ADefault) {
    return AsDate(AValue, QString::fromUtf8(ADefault));
}

QString TSQL::ToStr(const QDate& AValue, const QString& ADefault) {
    return DataOuPadrao(TValorData::DeData(AValue), ADefault);
}

QString TSQL::AsTime(const QVariant& AValue, const QString& ADefault) {
    return HoraOuPadrao(TValorData::DeVariant(AValue), ADefault);
}

QString TSQL::AsTime(const QVariant& AValue, const char* ADefault) {
    return AsTime(AValue, QString::fromUtf8(ADefault));
}

QString TSQL::ToStr(const QTime& AValue, const QString& ADefault) {
    return HoraOuPadrao(TValorData::DeHora(AValue), ADefault);
}

QString TSQL::AsDateTime(const QVariant& AValue, const QString& ADefault) {
    return DataHoraOuPadrao(TValorData::DeVariant(AValue), ADefault);
}

QString TSQL::AsDateTime(const QVariant& AValue, const char* ADefault) {
    return AsDateTime(AValue, QString::fromUtf8(ADefault));
}

QString TSQL::ToStr(const QDateTime& AValue, const QString& ADefault) {
    return DataHoraOuPadrao(TValorData::DeDataHora(AValue), ADefault);
}

// ---- Ranges ----

QString TSQL::AsDate(const QVariant& AValue1, const QVariant& AValue2) {
    // Unlike the single forms, there is no default: each bound is formatted from whatever date
    // TValorData gives.
    return Entre(Aspas(FormatoData(TValorData::DeVariant(AValue1).data)), Aspas(FormatoData(TValorData::DeVariant(AValue2).data)));
}

QString TSQL::ToStr(const QDate& AValue1, const QDate& AValue2) {
    // Wrapping the second date in QVariant selects the two-QVariant range overload instead of a
    // single-value form with a default.
    return AsDate(AValue1, QVariant(AValue2));
}

QString TSQL::AsTime(const QVariant& AValue1, const QVariant& AValue2) {
    return Entre(Aspas(FormatoHora(TValorData::DeVariant(AValue1).hora)), Aspas(FormatoHora(TValorData::DeVariant(AValue2).hora)));
}

QString TSQL::ToStr(const QTime& AValue1, const QTime& AValue2) {
    return AsTime(AValue1, QVariant(AValue2));
}

QString TSQL::AsDateTime(const QVariant& AValue1, const QVariant& AValue2) {
    const TValorData a = TValorData::DeVariant(AValue1);
    const TValorData b = TValorData::DeVariant(AValue2);
    return Entre(Aspas(FormatoData(a.data) + u' ' + FormatoHora(a.hora)),
                 Aspas(FormatoData(b.data) + u' ' + FormatoHora(b.hora)));
}

QString TSQL::ToStr(const QDateTime& AValue1, const QDateTime& AValue2) {
    return AsDateTime(AValue1, QVariant(AValue2));
}

// ---- Casts ----

// A blank value would make "CAST( AS DATE)", which the server rejects: it means no value.
QString TSQL::Cast(const QString& AValue, const QString& ACast) {
    // Checks trimmed text but writes AValue exactly as given. A NULL default from ToStr therefore
    // stays a bare NULL, not CAST(NULL AS DATE).
    const QString t = Aparar(AValue).toUpper();
    if (t.isEmpty() || t == kNull)
        return kNull;
    return QStringLiteral("CAST(") + AValue + QStringLiteral(" AS ") + ACast + u')';
}

QString TSQL::CastAsDate(const QDate& AValue, const QString& ADefault) {
    return Cast(ToStr(AValue, ADefault), QStringLiteral("DATE"));
}

QString TSQL::CastAsDate(const QDate& AValue) {
    // Without a caller default, an empty date is cast as the quoted base date.
    return CastAsDate(AValue, Aspas(FormatoData(kDataBase)));
}

QString TSQL::CastAsDate(const QDate& AValue1, const QDate& AValue2, const QString& ADefault) {
    return Entre(CastAsDate(AValue1, ADefault), CastAsDate(AValue2, ADefault));
}

QString TSQL::CastAsDate(const QDate& AValue1, const QDate& AValue2) {
    return Entre(CastAsDate(AValue1), CastAsDate(AValue2));
}

QString TSQL::CastAsTime(const QTime& AValue, const QString& ADefault) {
    return Cast(ToStr(AValue, ADefault), QStringLiteral("TIME"));
}

QString TSQL::CastAsTime(const QTime& AValue) {
    // Without a caller default, an empty time is cast as midnight.
    return CastAsTime(AValue, QStringLiteral("'00:00:00'"));
}

QString TSQL::CastAsTime(const QTime& AValue1, const QTime& AValue2, const QString& ADefault) {
    return Entre(CastAsTime(AValue1, ADefault), CastAsTime(AValue2, ADefault));
}

QString TSQL::CastAsTime(const QTime& AValue1, const QTime& AValue2) {
    return Entre(CastAsTime(AValue1), CastAsTime(AValue2));
}

QString TSQL::CastAsTime(const QString& AValue) {
    // The text is trimmed and quoted as a string literal, which the server then parses as a time.
    return Cast(AsString(AValue), QStringLiteral("TIME"));
}

QString TSQL::CastAsTime(const QString& AValue1, const QString& AValue2) {
    return Entre(CastAsTime(AValue1), CastAsTime(AValue2));
}

QString TSQL::CastAsTimeStamp(const QDateTime& AValue, const QString& ADefault) {
    return Cast(ToStr(AValue, ADefault), QStringLiteral("TIMESTAMP"));
}

QString TSQL::CastAsTimeStamp(const QDateTime& AValue1, const QDateTime& AValue2, const QString& ADefault) {
    return Entre(CastAsTimeStamp(AValue1, ADefault), CastAsTimeStamp(AValue2, ADefault));
}

// ---- Expressions ----

QString TSQL::Extract(const QString& AValue, const QString& AFrom) {
    return QStringLiteral("EXTRACT(") + AValue + QStringLiteral(" FROM ") + AFrom + u')';
}

QString TSQL::Extract(const QString& AValue, const QDateTime& AFrom) {
    // An empty date-time gives EXTRACT(part FROM NULL).
    return Extract(AValue, CastAsTimeStamp(AFrom, kNull));
}

QString TSQL::ExtractMonth(const QString& AValue) {
    return Extract(QStringLiteral("MONTH"), AValue);
}
QString TSQL::ExtractMonth(const QDateTime& AValue) {
    return Extract(QStringLiteral("MONTH"), AValue);
}
QString TSQL::ExtractYear(const QString& AValue) {
    return Extract(QStringLiteral("YEAR"), AValue);
}
QString TSQL::ExtractYear(const QDateTime& AValue) {
    return Extract(QStringLiteral("YEAR"), AValue);
}

QString TSQL::Substring(const QString& AValue, int AFrom, int AFor) {
    // AValue goes through AsString, so it is trimmed and quoted as text; AFrom and AFor are
    // written as plain numbers.
    return QStringLiteral("SUBSTRING(") + AsString(AValue) + QStringLiteral(" FROM ") +
           QString::number(AFrom) + QStringLiteral(" FOR ") + QString::number(AFor) + u')';
}

// Bare keywords, which the server evaluates when the statement runs.
QString TSQL::CurrentDate() {
    return QStringLiteral("CURRENT_DATE");
}
QString TSQL::CurrentTime() {
    return QStringLiteral("CURRENT_TIME");
}
QString TSQL::CurrentTimeStamp() {
    return QStringLiteral("CURRENT_TIMESTAMP");
}

// ---- Lists ----

QString TSQL::AsString(const QStringList& AValues, bool ADefaultNull, int pTamanho,
                       bool pDireitaParaEsquerda) {
    // Joined with ", " and with no IN or brackets; PredicadoIn is used only by the forms that take
    // a field.
    return Literais(AValues, ADefaultNull, pTamanho, pDireitaParaEsquerda).join(u", ");
}

QString TSQL::ToStr(const QStringList& AValues, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    return AsString(AValues, ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

QString TSQL::AsString(const QString& AField, const QStringList& AValues, bool ADefaultNull, int pTamanho,
                       bool pDireitaParaEsquerda) {
    return PredicadoIn(AField, Literais(AValues, ADefaultNull, pTamanho, pDireitaParaEsquerda));
}

QString TSQL::ToStr(const QString& AField, const QStringList& AValues, bool ADefaultNull, int pTamanho,
                    bool pDireitaParaEsquerda) {
    return AsString(AField, AValues, ADefaultNull, pTamanho, pDireitaParaEsquerda);
}

QString TSQL::AsInteger(const QString& AField, const QList<qint64>& AValues, bool ADefaultNull) {
    return PredicadoIn(AField, Literais(AValues, ADefaultNull));
}

QString TSQL::ToStr(const QString& AField, qint64 AValue, bool ADefaultNull) {
    // A single value still goes through PredicadoIn, giving "F IN (n)".
    return AsInteger(AField, QList<qint64>{AValue}, ADefaultNull);
}

QString TSQL::ToStr(const QString& AField, int AValue, bool ADefaultNull) {
    return ToStr(AField, static_cast<qint64>(AValue), ADefaultNull);
}

QString TSQL::MontaLista(const IItensMarcaveis& pChkList, bool pCheck) {
    QStringList itens;
    for (int i = 0; i < pChkList.Quantidade(); ++i) {
        // Keeps the items whose state differs from pCheck. The captions are quoted but not
        // trimmed, unlike AsString.
        if (pChkList.Marcado(i) != pCheck)
            itens << Aspas(pChkList.Texto(i));
    }
    // No qualifying item gives an empty QString, not "()".
    return itens.isEmpty() ? QString() : u'(' + itens.join(u", ") + u')';
}
