/*
 * Reads one column of a query's current row straight from the row buffer, using the offsets, type,
 * scale and character set in the column's TColuna. Ler turns the raw bytes into a QVariant of the
 * column's own type. Each As* accessor checks the null indicator first and then converts that
 * variant, so NULL never reaches Ler. Text is decoded through TCodificacaoBD, and blobs are
 * fetched through the query. A TCampo holds only the query and an index, so it always reads
 * whatever row the query has at that moment.
 */
#include "db/TCampo.h"

#include "db/TCodificacaoBD.h"
#include "db/TFirebird.h"
#include "db/TQuery.h"
#include "util/EConversao.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <ibase.h>

namespace {
// memcpy reads a value at any offset in the buffer without depending on its alignment.
template <typename T> T Copiar(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A negative scale divides: 12345 with scale -2 gives 12345 × 10^-2 = 123.45 as a double. Scale 0
// keeps the exact integer.
QVariant Escalado(qint64 pValor, int pEscala) {
    if (pEscala == 0)
        return pValor;
    return double(pValor) * std::pow(10.0, pEscala);
}

QDate Data(ISC_DATE pData) {
    unsigned a, m, d;
    TFirebird::Util()->decodeDate(pData, &a, &m, &d);
    return QDate(int(a), int(m), int(d));
}

QTime Hora(ISC_TIME pHora) {
    unsigned h, m, s, frac;
    TFirebird::Util()->decodeTime(pHora, &h, &m, &s, &frac);
    // decodeTime gives the fraction in ten-thousandths of a second, so 12345 becomes 1234
    // milliseconds.
    return QTime(int(h), int(m), int(s), int(frac / 10));
}
} // namespace

const TColuna& TCampo::Coluna() const { return fQuery->Coluna(fIndice); }

const unsigned char* TCampo::Dado() const { return fQuery->LinhaAtual() + Coluna().offset; }

QString TCampo::FieldName() const { return Coluna().nome; }

bool TCampo::IsNull() const {
    const unsigned char* linha = fQuery->LinhaAtual();
    // With no current row, every column reads as NULL. Otherwise the short at nullOffset is the
    // indicator, and any non-zero value means NULL.
    return !linha || Copiar<short>(linha + Coluna().nullOffset) != 0;
}

bool TCampo::IsDate() const { return Coluna().tipo == SQL_TYPE_DATE; }

QString TCampo::Texto(const unsigned char* pBytes, unsigned pTamanho) const {
    return TCodificacaoBD::Decodificar(reinterpret_cast<const char*>(pBytes), pTamanho, Coluna().charSet);
}

QVariant TCampo::Ler() const {
    const TColuna& c = Coluna();
    const unsigned char* p = Dado();
    switch (c.tipo) {
    case SQL_TEXT: {
        QString s = Texto(p, c.tamanho);
        // CHAR columns arrive padded with spaces to their declared length, and this drops them.
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    }
    case SQL_VARYING:
        // A VARCHAR starts with a two-byte length, and its text follows.
        return Texto(p + 2, Copiar<unsigned short>(p));
    case SQL_SHORT: return Escalado(Copiar<short>(p), c.escala);
    case SQL_LONG: return Escalado(Copiar<qint32>(p), c.escala);
    case SQL_INT64: return Escalado(Copiar<qint64>(p), c.escala);
    case SQL_FLOAT: return double(Copiar<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Copiar<double>(p);
    case SQL_BOOLEAN: return *p != 0;
    case SQL_TYPE_DATE: return Data(Copiar<ISC_DATE>(p));
    case SQL_TYPE_TIME: return Hora(Copiar<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = Copiar<ISC_TIMESTAMP>(p);
        return QDateTime(Data(ts.timestamp_date), Hora(ts.timestamp_time));
    }
    case SQL_BLOB: {
        const QByteArray bytes = fQuery->LerBlob(Copiar<ISC_QUAD>(p));
        // Sub-type 1 is text and is decoded in the column's character set; any other blob is
        // returned as raw bytes.
        if (c.subTipo == 1)
            return TCodificacaoBD::Decodificar(bytes.constData(), bytes.size(), c.charSet);
        return bytes;
    }
    default: return {};
    }
}

QVariant TCampo::AsVariant() const {
    // The null is typed as QString whatever the column's type.
    if (IsNull())
        return QVariant(QMetaType::fromType<QString>());
    return Ler();
}

QString TCampo::AsString() const {
    if (IsNull())
        return {};
    const QVariant v = Ler();
    switch (v.typeId()) {
    // Fifteen significant digits, so 123.45 prints as "123.45" without binary noise.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

qint64 TCampo::AsInt64() const {
    if (IsNull())
        return 0;
    const QVariant v = Ler();
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()).toStdString());
        return n;
    }
    return v.toLongLong();
}

int TCampo::AsInteger() const { return int(AsInt64()); }

double TCampo::AsFloat() const {
    if (IsNull())
        return 0;
    const QVariant v = Ler();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw EConversao(QStringLiteral("'%1' não é um valor real válido").arg(v.toString()).toStdString());
        return d;
    }
    return v.toDouble();
}

bool TCampo::AsBoolean() const { return AsInt64() != 0; }

QDateTime TCampo::AsDateTime() const {
    if (IsNull())
        return {};
    const QVariant v = Ler();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

QDate TCampo::AsDate() const { return AsDateTime().date(); }

QTime TCampo::AsTime() const {
    if (IsNull())
        return {};
    const QVariant v = Ler();
    return v.typeId() == QMetaType::QTime ? v.toTime() : v.toDateTime().time();
}

QByteArray TCampo::AsBytes() const {
    if (IsNull())
        return {};
    const QVariant v = Ler();
    // A value that is not a byte array is returned as its text in UTF-8.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}
