#include "db/TSQL.h"

#include "db/IItensMarcaveis.h"
#include "util/EConversao.h"
#include "util/TString.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Day 0 of the date serials the hotel database and its other programs use; a date-time
// equal to it is how they write "no date".
const QDate kDataBase(1899, 12, 30);
constexpr qint64 kMsPorDia = 86400000;
// Firebird refuses an IN list of more values than this.
constexpr int kMaxPorGrupo = 1500;
const QString kNull = QStringLiteral("NULL");

// Blanks and every control character, which hotel data pasted from other programs carries.
bool Aparavel(QChar c) {
    return c.unicode() <= u' ';
}

QString Aparar(const QString& s) {
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && Aparavel(s.at(ini)))
        ++ini;
    while (fim > ini && Aparavel(s.at(fim - 1)))
        --fim;
    return s.mid(ini, fim - ini);
}

QString Aspas(QString s) {
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

QString Digitos(int n, int largura) {
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

QString FormatoData(QDate d) {
    return Digitos(d.month(), 2) + u'/' + Digitos(d.day(), 2) + u'/' + Digitos(d.year(), 4);
}

QString FormatoHora(QTime t) {
    return Digitos(t.hour(), 2) + u':' + Digitos(t.minute(), 2) + u':' + Digitos(t.second(), 2);
}

// A Variant or Qt date value read as the program's date-time: an empty one keeps the base
// date at midnight, which is what a BETWEEN bound without a value is written as.
struct TValorData {
    bool vazio = true;
    QDate data = kDataBase;
    QTime hora = QTime(0, 0);
};

TValorData Montar(QDate d, QTime h) {
    if (d == kDataBase && h.msecsSinceStartOfDay() == 0)
        return {};
    return {false, d, h};
}

TValorData DeData(QDate d) {
    return d.isValid() ? Montar(d, QTime(0, 0)) : TValorData{};
}

TValorData DeDataHora(const QDateTime& dt) {
    return dt.isValid() ? Montar(dt.date(), dt.time()) : TValorData{};
}

// A time of day alone lies on the base date; midnight is a time like any other.
TValorData DeHora(QTime t) {
    return t.isValid() ? TValorData{false, kDataBase, t} : TValorData{};
}

// Serials: whole days from the base date, the fraction the time of day (for days before
// the base date the fraction still counts forward from midnight).
TValorData DeSerial(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 3.0e6)
        throw EConversao(QStringLiteral("'%1' não é uma data válida").arg(v));
    if (v == 0)
        return {};
    qint64 dias = static_cast<qint64>(std::trunc(v));
    qint64 ms = std::llround(std::fabs(v - static_cast<double>(dias)) * kMsPorDia);
    if (ms >= kMsPorDia) {
        ms = 0;
        dias += v < 0 ? -1 : 1;
    }
    return Montar(kDataBase.addDays(dias), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TValorData DeTexto(const QString& texto) {
    const QString s = texto.trimmed();
    if (s.isEmpty())
        return {};
    for (const auto* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid())
            return DeDataHora(dt);
    }
    for (const auto* f : {"HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return DeHora(t);
    }
    const QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
    if (iso.isValid())
        return DeDataHora(iso);
    const QDate isoData = QDate::fromString(s, Qt::ISODate);
    if (isoData.isValid())
        return DeData(isoData);
    throw EConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
}

TValorData DeVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return DeData(v.toDate());
    case QMetaType::QDateTime:
        return DeDataHora(v.toDateTime());
    case QMetaType::QTime:
        return DeHora(v.toTime());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return DeTexto(v.toString());
    default:
        break;
    }
    bool ok = false;
    const double serial = v.toDouble(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("O valor não é uma data válida"));
    return DeSerial(serial);
}

double Serial(const TValorData& v) {
    if (v.vazio)
        return 0;
    const double dias = static_cast<double>(kDataBase.daysTo(v.data));
    const double fracao = static_cast<double>(v.hora.msecsSinceStartOfDay()) / kMsPorDia;
    return dias < 0 ? dias - fracao : dias + fracao;
}

// Text is read in the user's locale first ("3,5"), then in the C locale ("3.5").
double DeVariantReal(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    const int tipo = v.metaType().id();
    if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime || tipo == QMetaType::QTime)
        return Serial(DeVariant(v));
    bool ok = false;
    if (tipo == QMetaType::QString || tipo == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        const double d = QLocale().toDouble(s, &ok);
        if (ok)
            return d;
        const double c = QLocale::c().toDouble(s, &ok);
        if (ok)
            return c;
        throw EConversao(QStringLiteral("'%1' não é um valor numérico válido").arg(s));
    }
    const double d = v.toDouble(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("O valor não é numérico"));
    return d;
}

// Rounds on the value's 15 significant digits, so that 1.005 reads as the 1.005 the user
// typed and not as the binary 1.00499..., then half away from zero, as money is rounded.
QString FormatarReal(double v, int casas) {
    if (!std::isfinite(v))
        throw EConversao(QStringLiteral("O valor numérico não é finito"));
    casas = std::clamp(casas, 0, 18);
    const double escalado = v * std::pow(10.0, casas);
    if (!(std::fabs(escalado) < 1e15))
        return QString::number(v, 'f', casas); // beyond double precision: nothing to round
    const double r = std::round(QString::number(escalado, 'g', 15).toDouble());
    QString digitos = QString::number(std::fabs(r), 'f', 0).rightJustified(casas + 1, u'0');
    if (casas > 0)
        digitos.insert(digitos.size() - casas, u'.');
    return r < 0 ? u'-' + digitos : digitos;
}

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

QString Entre(const QString& a, const QString& b) {
    return a + QStringLiteral(" AND ") + b;
}

QString PredicadoIn(const QString& AField, const QStringList& literais) {
    QStringList grupos;
    for (qsizetype i = 0; i < literais.size(); i += kMaxPorGrupo)
        grupos << AField + QStringLiteral(" IN (") + literais.mid(i, kMaxPorGrupo).join(u", ") + u')';
    if (grupos.isEmpty())
        return AField + QStringLiteral(" IN ()");
    const QString todos = grupos.join(QStringLiteral(" OR "));
    return grupos.size() > 1 ? u'(' + todos + u')' : todos;
}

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

qint64 InteiroDeVariant(const QVariant& v) {
    bool ok = false;
    const qint64 n = Aparar(TString::VarParaTexto(v)).toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// ---- Strings ----

QString TSQL::AsString(const QString& AValue, bool ADefaultNull, int pTamanho, bool pDireitaParaEsquerda) {
    QString s = Aparar(AValue);
    if (pTamanho > 0 && !pDireitaParaEsquerda)
        s = Aparar(s.left(pTamanho));
    else if (pTamanho > 0 && s.size() > pTamanho)
        s = Aparar(s.right(pTamanho));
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
    return ADefaultNull && AValue == 0 ? kNull : QString::number(AValue);
}

QString TSQL::ToStr(int AValue, bool ADefaultNull) {
    return ToStr(static_cast<qint64>(AValue), ADefaultNull);
}

QString TSQL::AsInteger(const QVariant& AValue, bool ADefaultNull) {
    return ToStr(InteiroDeVariant(AValue), ADefaultNull);
}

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
    if (AValue < 0 || AValue >= AStringValues.size())
        return kNull;
    return AStringValues.at(AValue);
}

// ---- Reals and Booleans ----

QString TSQL::AsFloat(const QVariant& AValue, int pCasasDecimais, bool ADefaultNull) {
    return ToStr(DeVariantReal(AValue), pCasasDecimais, ADefaultNull);
}

QString TSQL::ToStr(double AValue, int pCasasDecimais, bool ADefaultNull) {
    if (ADefaultNull && AValue == 0)
        return kNull;
    return FormatarReal(AValue, pCasasDecimais);
}

QString TSQL::AsBoolean(const QVariant& AValue) {
    return ToStr(AValue.toBool());
}

QString TSQL::ToStr(bool AValue) {
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

// ---- Dates and times ----

QString TSQL::AsFormatDateTime(const QString& AFormat, const QVariant& AValue, const QString& ADefault) {
    const TValorData v = DeVariant(AValue);
    if (v.vazio)
        return ADefault;
    // UTC: a wall-clock time that a daylight-saving change skips must still print as given.
    return Aspas(QDateTime(v.data, v.hora, Qt::UTC).toString(AFormat));
}

QString TSQL::AsDate(const QVariant& AValue, const QString& ADefault) {
    return DataOuPadrao(DeVariant(AValue), ADefault);
}

QString TSQL::AsDate(const QVariant& AValue, const char* ADefault) {
    return AsDate(AValue, QString::fromUtf8(ADefault));
}

QString TSQL::ToStr(const QDate& AValue, const QString& ADefault) {
    return DataOuPadrao(DeData(AValue), ADefault);
}

QString TSQL::AsTime(const QVariant& AValue, const QString& ADefault) {
    return HoraOuPadrao(DeVariant(AValue), ADefault);
}

QString TSQL::AsTime(const QVariant& AValue, const char* ADefault) {
    return AsTime(AValue, QString::fromUtf8(ADefault));
}

QString TSQL::ToStr(const QTime& AValue, const QString& ADefault) {
    return HoraOuPadrao(DeHora(AValue), ADefault);
}

QString TSQL::AsDateTime(const QVariant& AValue, const QString& ADefault) {
    return DataHoraOuPadrao(DeVariant(AValue), ADefault);
}

QString TSQL::AsDateTime(const QVariant& AValue, const char* ADefault) {
    return AsDateTime(AValue, QString::fromUtf8(ADefault));
}

QString TSQL::ToStr(const QDateTime& AValue, const QString& ADefault) {
    return DataHoraOuPadrao(DeDataHora(AValue), ADefault);
}

// ---- Ranges ----

QString TSQL::AsDate(const QVariant& AValue1, const QVariant& AValue2) {
    return Entre(Aspas(FormatoData(DeVariant(AValue1).data)), Aspas(FormatoData(DeVariant(AValue2).data)));
}

QString TSQL::ToStr(const QDate& AValue1, const QDate& AValue2) {
    return AsDate(AValue1, QVariant(AValue2));
}

QString TSQL::AsTime(const QVariant& AValue1, const QVariant& AValue2) {
    return Entre(Aspas(FormatoHora(DeVariant(AValue1).hora)), Aspas(FormatoHora(DeVariant(AValue2).hora)));
}

QString TSQL::ToStr(const QTime& AValue1, const QTime& AValue2) {
    return AsTime(AValue1, QVariant(AValue2));
}

QString TSQL::AsDateTime(const QVariant& AValue1, const QVariant& AValue2) {
    const TValorData a = DeVariant(AValue1);
    const TValorData b = DeVariant(AValue2);
    return Entre(Aspas(FormatoData(a.data) + u' ' + FormatoHora(a.hora)),
                 Aspas(FormatoData(b.data) + u' ' + FormatoHora(b.hora)));
}

QString TSQL::ToStr(const QDateTime& AValue1, const QDateTime& AValue2) {
    return AsDateTime(AValue1, QVariant(AValue2));
}

// ---- Casts ----

// A blank value would make "CAST( AS DATE)", which the server rejects: it means no value.
QString TSQL::Cast(const QString& AValue, const QString& ACast) {
    const QString t = Aparar(AValue).toUpper();
    if (t.isEmpty() || t == kNull)
        return kNull;
    return QStringLiteral("CAST(") + AValue + QStringLiteral(" AS ") + ACast + u')';
}

QString TSQL::CastAsDate(const QDate& AValue, const QString& ADefault) {
    return Cast(ToStr(AValue, ADefault), QStringLiteral("DATE"));
}

QString TSQL::CastAsDate(const QDate& AValue) {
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
    return CastAsTime(AValue, QStringLiteral("'00:00:00'"));
}

QString TSQL::CastAsTime(const QTime& AValue1, const QTime& AValue2, const QString& ADefault) {
    return Entre(CastAsTime(AValue1, ADefault), CastAsTime(AValue2, ADefault));
}

QString TSQL::CastAsTime(const QTime& AValue1, const QTime& AValue2) {
    return Entre(CastAsTime(AValue1), CastAsTime(AValue2));
}

QString TSQL::CastAsTime(const QString& AValue) {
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
    return QStringLiteral("SUBSTRING(") + AsString(AValue) + QStringLiteral(" FROM ") +
           QString::number(AFrom) + QStringLiteral(" FOR ") + QString::number(AFor) + u')';
}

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
    return AsInteger(AField, QList<qint64>{AValue}, ADefaultNull);
}

QString TSQL::ToStr(const QString& AField, int AValue, bool ADefaultNull) {
    return ToStr(AField, static_cast<qint64>(AValue), ADefaultNull);
}

QString TSQL::MontaLista(const IItensMarcaveis& pChkList, bool pCheck) {
    QStringList itens;
    for (int i = 0; i < pChkList.Quantidade(); ++i) {
        if (pChkList.Marcado(i) != pCheck)
            itens << Aspas(pChkList.Texto(i));
    }
    return itens.isEmpty() ? QString() : u'(' + itens.join(u", ") + u')';
}
