/*
 * Converts Qt values, text and day serials into a TValorData, and converts back into a serial.
 * Montar turns the base date at midnight into the empty value; DeHora bypasses it so that midnight
 * stays a time. DeVariant dispatches on the variant's type and falls back to DeSerial for numbers.
 * DeVariantReal works the other way, turning dates into serials and reading numbers from text.
 */
#include "db/TValorData.h"

#include "util/EConversao.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr qint64 kMsPorDia = 86400000;
} // namespace

const QDate& TValorData::DataBase() {
    // Serial 0 is this date and serial 1 is the day after.
    static const QDate base(1899, 12, 30);
    return base;
}

TValorData TValorData::Montar(QDate d, QTime h) {
    // The base date at exactly midnight is empty; one second later it is not.
    if (d == DataBase() && h.msecsSinceStartOfDay() == 0)
        return {};
    return {false, d, h};
}

TValorData TValorData::DeData(QDate d) {
    return d.isValid() ? Montar(d, QTime(0, 0)) : TValorData{};
}

TValorData TValorData::DeDataHora(const QDateTime& dt) {
    return dt.isValid() ? Montar(dt.date(), dt.time()) : TValorData{};
}

// A time of day alone lies on the base date; midnight is a time like any other.
TValorData TValorData::DeHora(QTime t) {
    return t.isValid() ? TValorData{false, DataBase(), t} : TValorData{};
}

// Serials: whole days from the base date, the fraction the time of day (for days before
// the base date the fraction still counts forward from midnight).
TValorData TValorData::DeSerial(double v) {
    // Non-finite input is refused, and the bound of three million days, roughly 8,200 years, keeps
    // addDays within QDate's range.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e6)
        throw EConversao(QStringLiteral("'%1' não é uma data válida").arg(v));
    if (v == 0)
        return {};
    qint64 dias = static_cast<qint64>(std::trunc(v));
    // For -1.25, trunc gives dias = -1 and ms = 0.25 × 86400000 = 21600000, so the result is one
    // day before the base date at 06:00.
    qint64 ms = std::llround(std::fabs(v - static_cast<double>(dias)) * kMsPorDia);
    // Rounding can reach a full day: 1.9999999999 rounds to 86400000 ms and becomes day 2 at
    // midnight; negative serials move a day earlier instead.
    if (ms >= kMsPorDia) {
        ms = 0;
        dias += v < 0 ? -1 : 1;
    }
    return Montar(DataBase().addDays(dias), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TValorData TValorData::DeTexto(const QString& texto) {
    const QString s = texto.trimmed();
    if (s.isEmpty())
        return {};
    // fromString must match the whole text, so the longest format goes first: "dd/MM/yyyy HH:mm"
    // text fails the first pattern and matches the second.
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
    // ISO forms are tried last, the date-time before the date alone.
    const QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
    if (iso.isValid())
        return DeDataHora(iso);
    const QDate isoData = QDate::fromString(s, Qt::ISODate);
    if (isoData.isValid())
        return DeData(isoData);
    // The message quotes the text as given, before trimming.
    throw EConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
}

TValorData TValorData::DeVariant(const QVariant& v) {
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
    // Other types, such as int or double, are taken as serials when they convert to a number.
    bool ok = false;
    const double serial = v.toDouble(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("O valor não é uma data válida"));
    return DeSerial(serial);
}

double TValorData::Serial() const {
    if (vazio)
        return 0;
    const double dias = static_cast<double>(DataBase().daysTo(data));
    const double fracao = static_cast<double>(hora.msecsSinceStartOfDay()) / kMsPorDia;
    // The fraction is subtracted for negative days, so one day before the base date at 06:00 gives
    // -1.25, matching DeSerial.
    return dias < 0 ? dias - fracao : dias + fracao;
}

// Text is read in the user's locale first ("3,5"), then in the C locale ("3.5").
double TValorData::DeVariantReal(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    const int tipo = v.metaType().id();
    if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime || tipo == QMetaType::QTime)
        return DeVariant(v).Serial();
    bool ok = false;
    if (tipo == QMetaType::QString || tipo == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        // Blank text reads as 0, not as an error.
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
    // Other types convert directly; one that cannot become a number throws.
    const double d = v.toDouble(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("O valor não é numérico"));
    return d;
}
