#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class IItensMarcaveis;

// Literal fragments of Firebird SQL for the statements the program builds as text: every
// variable part of a statement comes from here, so that quoting, NULL and the month-first
// date form the server reads are decided in one place. Class operations only.
//
// Shared rules
// - Strings are trimmed of blanks and control characters (everything up to the space) and
//   quoted with inner single quotes doubled. ADefaultNull writes an empty value as NULL.
// - Dates "mm/dd/yyyy", times "hh:mm:ss", date-times "mm/dd/yyyy hh:mm:ss", always with
//   "/" and ":" whatever the locale, because the server parses that form only.
// - The empty ("0") date-time is an invalid QVariant, a typed null, a null QDate/QDateTime,
//   the base date 12/30/1899 at 00:00, the number 0 or a blank text. A QTime only counts as
//   empty when null: midnight is a real time of day. AsDate also treats any value on or
//   before 12/30/1899 as empty. ADefault is returned as it stands when a value is empty.
// - Reals always use "." as decimal point, never the locale's comma.
// - A Variant that cannot be read as a number or date raises EConversao.
//
// Which overload is which: strings, lists and Variants take their own Qt type; 64-bit
// integers take qint64 (int forwards to it); Booleans bool; reals double and must name the
// decimals, so an integer never turns into a real or a Boolean by accident. A string
// default (QString or literal) selects the single-value date forms, two QVariants the
// ranges. Integer-to-text lookups give NULL for an index outside the list.
class TSQL {
public:
    TSQL() = delete;

    // Strings: trim, cut to pTamanho (from the right when pDireitaParaEsquerda), quote.
    static QString AsString(const QString& AValue, bool ADefaultNull = false, int pTamanho = 0,
                            bool pDireitaParaEsquerda = false);
    static QString AsString(const char* AValue, bool ADefaultNull = false, int pTamanho = 0,
                            bool pDireitaParaEsquerda = false);
    static QString AsString(const QVariant& AValue, bool ADefaultNull = false, int pTamanho = 0,
                            bool pDireitaParaEsquerda = false);
    // The number's decimal text, quoted (for text columns holding numbers).
    static QString AsString(qint64 AValue, bool ADefaultNull = false, int pTamanho = 0,
                            bool pDireitaParaEsquerda = false);
    static QString AsString(bool, bool = false, int = 0, bool = false) = delete;
    static QString ToStr(const QString& AValue, bool ADefaultNull = false, int pTamanho = 0,
                         bool pDireitaParaEsquerda = false);
    static QString ToStr(const char* AValue, bool ADefaultNull = false, int pTamanho = 0,
                         bool pDireitaParaEsquerda = false);

    // Integers, unquoted; ADefaultNull writes 0 as NULL.
    static QString ToStr(qint64 AValue, bool ADefaultNull = false);
    static QString ToStr(int AValue, bool ADefaultNull = false);
    // The Variant's text read as an integer; text that is not one counts as 0.
    static QString AsInteger(const QVariant& AValue, bool ADefaultNull = false);
    static QString AsInteger(const QList<qint64>& AValues, bool ADefaultNull = false);
    static QString ToStr(const QList<qint64>& AValues, bool ADefaultNull = false);
    // The element of AStringValues at the value's index, unquoted.
    static QString AsInteger(const QVariant& AValue, const QStringList& AStringValues);
    static QString ToStr(qint64 AValue, const QStringList& AStringValues);

    // Reals rounded half away from zero to pCasasDecimais, trailing zeros kept.
    static QString AsFloat(const QVariant& AValue, int pCasasDecimais, bool ADefaultNull);
    static QString ToStr(double AValue, int pCasasDecimais, bool ADefaultNull);

    // Booleans: 1 or 0.
    static QString AsBoolean(const QVariant& AValue);
    static QString ToStr(bool AValue);

    // Dates and times, or ADefault when empty. AFormat is a QDateTime::toString format.
    static QString AsFormatDateTime(const QString& AFormat, const QVariant& AValue, const QString& ADefault);
    static QString AsDate(const QVariant& AValue, const QString& ADefault);
    static QString AsDate(const QVariant& AValue, const char* ADefault);
    static QString ToStr(const QDate& AValue, const QString& ADefault);
    static QString AsTime(const QVariant& AValue, const QString& ADefault);
    static QString AsTime(const QVariant& AValue, const char* ADefault);
    static QString ToStr(const QTime& AValue, const QString& ADefault);
    static QString AsDateTime(const QVariant& AValue, const QString& ADefault);
    static QString AsDateTime(const QVariant& AValue, const char* ADefault);
    static QString ToStr(const QDateTime& AValue, const QString& ADefault);

    // The two bounds of a BETWEEN; an empty bound is written as the base date.
    static QString AsDate(const QVariant& AValue1, const QVariant& AValue2);
    static QString ToStr(const QDate& AValue1, const QDate& AValue2);
    static QString AsTime(const QVariant& AValue1, const QVariant& AValue2);
    static QString ToStr(const QTime& AValue1, const QTime& AValue2);
    static QString AsDateTime(const QVariant& AValue1, const QVariant& AValue2);
    static QString ToStr(const QDateTime& AValue1, const QDateTime& AValue2);

    // CAST(value AS type); a blank or NULL value stays the bare NULL.
    static QString Cast(const QString& AValue, const QString& ACast);
    static QString CastAsDate(const QDate& AValue, const QString& ADefault);
    static QString CastAsDate(const QDate& AValue);
    static QString CastAsDate(const QDate& AValue1, const QDate& AValue2, const QString& ADefault);
    static QString CastAsDate(const QDate& AValue1, const QDate& AValue2);
    static QString CastAsTime(const QTime& AValue, const QString& ADefault);
    static QString CastAsTime(const QTime& AValue);
    static QString CastAsTime(const QTime& AValue1, const QTime& AValue2, const QString& ADefault);
    static QString CastAsTime(const QTime& AValue1, const QTime& AValue2);
    static QString CastAsTime(const QString& AValue);
    static QString CastAsTime(const QString& AValue1, const QString& AValue2);
    static QString CastAsTimeStamp(const QDateTime& AValue, const QString& ADefault);
    static QString CastAsTimeStamp(const QDateTime& AValue1, const QDateTime& AValue2,
                                   const QString& ADefault);

    // Expressions; the string forms are written as given (part names, column names).
    static QString Extract(const QString& AValue, const QString& AFrom);
    static QString Extract(const QString& AValue, const QDateTime& AFrom);
    static QString ExtractMonth(const QString& AValue);
    static QString ExtractMonth(const QDateTime& AValue);
    static QString ExtractYear(const QString& AValue);
    static QString ExtractYear(const QDateTime& AValue);
    static QString Substring(const QString& AValue, int AFrom, int AFor);
    static QString CurrentDate();
    static QString CurrentTime();
    static QString CurrentTimeStamp();

    // Lists joined with ", ", and IN predicates on AField in groups of at most 1500 values
    // (the server's limit), joined with OR and parenthesised when there is more than one.
    static QString AsString(const QStringList& AValues, bool ADefaultNull = false, int pTamanho = 0,
                            bool pDireitaParaEsquerda = false);
    static QString ToStr(const QStringList& AValues, bool ADefaultNull = false, int pTamanho = 0,
                         bool pDireitaParaEsquerda = false);
    static QString AsString(const QString& AField, const QStringList& AValues, bool ADefaultNull = false,
                            int pTamanho = 0, bool pDireitaParaEsquerda = false);
    static QString ToStr(const QString& AField, const QStringList& AValues, bool ADefaultNull = false,
                         int pTamanho = 0, bool pDireitaParaEsquerda = false);
    static QString AsInteger(const QString& AField, const QList<qint64>& AValues, bool ADefaultNull = false);
    static QString ToStr(const QString& AField, qint64 AValue, bool ADefaultNull = false);
    static QString ToStr(const QString& AField, int AValue, bool ADefaultNull = false);

    // The quoted captions of the items whose checked state differs from pCheck, in
    // parentheses; empty when none qualifies.
    static QString MontaLista(const IItensMarcaveis& pChkList, bool pCheck);
};
