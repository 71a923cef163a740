/*
 * Pins the SQL literals that TSQL builds from strings, integers, reals, booleans, dates, times,
 * ranges, casts, expressions and IN lists, as table-driven cases that pair a call with the exact
 * text expected. Every case runs under a Brazilian locale, so a comma decimal separator leaking
 * into a literal would show. Further tests cover the splitting of long IN lists into groups of
 * 1500 joined by OR, the EConversao raised for values no literal can carry, and MontaLista
 * building a quoted list through the IItensMarcaveis interface.
 */
#include "db/IItensMarcaveis.h"
#include "db/TSQL.h"
#include "util/EConversao.h"

#include <QLocale>

#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every case runs under a comma-decimal locale, as on the hotel's computers, so that a real
// written with the locale's separator would break the statement and show here.
class LocaleBrasil {
public:
    // The current default locale is saved before it is changed, so the destructor can restore it.
    LocaleBrasil() : fAnterior(QLocale()) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    ~LocaleBrasil() { QLocale::setDefault(fAnterior); }

private:
    QLocale fAnterior;
};

struct Caso {
    const char* nome;
    // The call is kept as a lambda so that it runs inside the test, after the fixture has set the
    // locale, not when the table is built.
    std::function<QString()> chamada;
    QString esperado;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

QDateTime DH(int a, int m, int d, int h, int n, int s) {
    return QDateTime(QDate(a, m, d), QTime(h, n, s));
}

const QString ABCDEFG = QStringLiteral("ABCDEFG");

// The string ToStr arguments are the value, the null switch, a maximum length (0 for none) and
// whether the cut keeps the right end. Blanks and control characters are trimmed before and after
// the cut, and inner quotes are doubled. For "AB CDE" cut to 3, "AB " is trimmed again to "AB".
const std::vector<Caso> kCasos = {
    // Strings
    {"TrimsAndDoublesInnerQuote", [] { return TSQL::ToStr(QStringLiteral("  d'Ávila \t"), false, 0, false); },
     "'d''Ávila'"},
    {"TrimsControlCharacters",
     [] { return TSQL::ToStr(QStringLiteral("\x01\tJoão\r\n\x1f"), false, 0, false); }, "'João'"},
    {"KeepsInnerBlanks", [] { return TSQL::ToStr(QStringLiteral(" Ana  Maria ")); }, "'Ana  Maria'"},
    {"BlankWithNullSwitchIsNull", [] { return TSQL::ToStr(QStringLiteral(" \t\r\n "), true, 0, false); },
     "NULL"},
    {"EmptyWithoutSwitchIsEmptyLiteral", [] { return TSQL::ToStr(QString(), false, 0, false); }, "''"},
    {"CutFromLeft", [] { return TSQL::ToStr(ABCDEFG, false, 3, false); }, "'ABC'"},
    {"CutFromRight", [] { return TSQL::ToStr(ABCDEFG, false, 3, true); }, "'EFG'"},
    {"LengthBeyondText", [] { return TSQL::ToStr(ABCDEFG, false, 10, false); }, "'ABCDEFG'"},
    {"LengthBeyondTextFromRight", [] { return TSQL::ToStr(ABCDEFG, false, 10, true); }, "'ABCDEFG'"},
    {"CutThenTrimmedAgain", [] { return TSQL::ToStr(QStringLiteral("AB CDE"), false, 3, false); }, "'AB'"},
    {"RightCutThenTrimmedAgain", [] { return TSQL::ToStr(QStringLiteral("ABC DE"), false, 3, true); },
     "'DE'"},
    {"VariantTypedNullWithSwitch",
     [] { return TSQL::AsString(QVariant(QMetaType::fromType<QString>()), true); }, "NULL"},
    {"VariantEmptyWithoutSwitch", [] { return TSQL::AsString(QVariant()); }, "''"},
    {"VariantText", [] { return TSQL::AsString(QVariant(QStringLiteral(" x'y "))); }, "'x''y'"},
    {"Int64AsQuotedText", [] { return TSQL::AsString(qint64(-42)); }, "'-42'"},

    // Integers
    {"ZeroWithNullSwitch", [] { return TSQL::ToStr(qint64(0), true); }, "NULL"},
    {"ZeroWithoutSwitch", [] { return TSQL::ToStr(qint64(0), false); }, "0"},
    {"NegativeWithSwitch", [] { return TSQL::ToStr(qint64(-5), true); }, "-5"},
    {"NegativeWithoutSwitch", [] { return TSQL::ToStr(qint64(-5), false); }, "-5"},
    {"LargestInt64", [] { return TSQL::ToStr(std::numeric_limits<qint64>::max()); }, "9223372036854775807"},
    {"PlainIntIsInteger", [] { return TSQL::ToStr(7); }, "7"},
    {"VariantTextInteger", [] { return TSQL::AsInteger(QVariant(QStringLiteral(" 123 ")), false); }, "123"},
    {"VariantNonIntegerIsZero", [] { return TSQL::AsInteger(QVariant(QStringLiteral("12a")), false); }, "0"},
    {"VariantNonIntegerWithSwitch", [] { return TSQL::AsInteger(QVariant(QStringLiteral("12a")), true); },
     "NULL"},
    {"VariantNullWithSwitch", [] { return TSQL::AsInteger(QVariant(QMetaType::fromType<qint64>()), true); },
     "NULL"},
    {"IntegerArray",
     [] {
         // For integers the switch turns only 0 into NULL; negatives are kept, and list items are
         // joined by a comma and a space.
         return TSQL::ToStr(QList<qint64>{1, -2, 0}, true);
     },
     "1, -2, NULL"},
    {"EmptyIntegerArray", [] { return TSQL::AsInteger(QList<qint64>{}, false); }, ""},
    {"LookupByIndex",
     [] {
         // The integer picks the entry at that index from the list and writes it unquoted.
         return TSQL::ToStr(qint64(1), QStringList{"ASC", "DESC"});
     },
     "DESC"},
    {"LookupByVariantText",
     [] {
         return TSQL::AsInteger(QVariant(QStringLiteral("0")), QStringList{"ASC", "DESC"});
     },
     "ASC"},
    {"LookupPastEndIsNull",
     [] {
         // An index past the end, like a negative one below, gives NULL.
         return TSQL::ToStr(qint64(2), QStringList{"ASC", "DESC"});
     },
     "NULL"},
    {"LookupNegativeIsNull",
     [] {
         return TSQL::ToStr(qint64(-1), QStringList{"ASC", "DESC"});
     },
     "NULL"},

    // Reals
    {"RealRounded", [] { return TSQL::ToStr(3.14159, 2, false); }, "3.14"},
    {"RealZeroWithSwitch", [] { return TSQL::ToStr(0.0, 2, true); }, "NULL"},
    {"RealNoDecimals", [] { return TSQL::ToStr(2.0, 0, false); }, "2"},
    {"RealTrailingZerosNoGrouping", [] { return TSQL::ToStr(1234.5, 2, false); }, "1234.50"},
    {"RealMillionsNoGrouping", [] { return TSQL::ToStr(1234567.891, 2, false); }, "1234567.89"},
    {"RealNegativeDecimalsMeanNone", [] { return TSQL::ToStr(2.6, -1, false); }, "3"},
    {"RealHalfAwayFromZero", [] { return TSQL::ToStr(1.005, 2, false); }, "1.01"},
    {"RealNegativeHalf", [] { return TSQL::ToStr(-2.5, 0, false); }, "-3"},
    {"RealTinyNegativeHasNoSign", [] { return TSQL::ToStr(-0.001, 2, false); }, "0.00"},
    {"RealLeadingZero", [] { return TSQL::ToStr(-0.05, 2, true); }, "-0.05"},
    {"VariantRealLocaleText", [] { return TSQL::AsFloat(QVariant(QStringLiteral("3,5")), 1, false); }, "3.5"},
    {"VariantRealPointText", [] { return TSQL::AsFloat(QVariant(QStringLiteral("3.25")), 2, false); },
     "3.25"},
    {"VariantRealEmptyWithSwitch", [] { return TSQL::AsFloat(QVariant(), 2, true); }, "NULL"},

    // Booleans
    {"True", [] { return TSQL::ToStr(true); }, "1"},
    {"False", [] { return TSQL::ToStr(false); }, "0"},
    {"VariantBoolean", [] { return TSQL::AsBoolean(QVariant(true)); }, "1"},

    // Dates and times with a default
    {"DateTimeZeroIsDefault", [] { return TSQL::ToStr(QDateTime(), "NULL"); }, "NULL"},
    {"DateTime", [] { return TSQL::ToStr(DH(2024, 1, 1, 13, 5, 9), "NULL"); }, "'01/01/2024 13:05:09'"},
    {"DateTimeBaseIsDefault", [] { return TSQL::ToStr(DH(1899, 12, 30, 0, 0, 0), "NULL"); }, "NULL"},
    {"DateTimeOldYearPadded", [] { return TSQL::AsDateTime(QDate(999, 1, 2), "NULL"); },
     "'01/02/0999 00:00:00'"},
    {"DateMonthFirst", [] { return TSQL::ToStr(QDate(2024, 1, 31), "NULL"); }, "'01/31/2024'"},
    {"DateDefaultAsItStands", [] { return TSQL::ToStr(QDate(), "'01/01/2000'"); }, "'01/01/2000'"},
    {"DateOfDateTimeDropsTime", [] { return TSQL::AsDate(DH(2024, 3, 5, 23, 59, 59), "NULL"); },
     "'03/05/2024'"},
    {"DateDayZeroWithTimeIsDefault", [] { return TSQL::AsDate(DH(1899, 12, 30, 10, 0, 0), "NULL"); }, "NULL"},
    {"DateBeforeBaseIsDefault", [] { return TSQL::AsDate(QDate(1899, 12, 29), "NULL"); }, "NULL"},
    {"DateTypedNullIsDefault", [] { return TSQL::AsDate(QVariant(QMetaType::fromType<QDate>()), "NULL"); },
     "NULL"},
    {"DateFromSerial", [] { return TSQL::AsDate(45292.75, "NULL"); }, "'01/01/2024'"},
    {"DateTimeFromSerial", [] { return TSQL::AsDateTime(45292.75, "NULL"); }, "'01/01/2024 18:00:00'"},
    {"DateSerialFractionOnlyIsDefault", [] { return TSQL::AsDate(0.5, "NULL"); }, "NULL"},
    {"DateFromLocaleText", [] { return TSQL::AsDate(QStringLiteral("31/01/2024"), "NULL"); }, "'01/31/2024'"},
    {"DateBlankTextIsDefault", [] { return TSQL::AsDate(QStringLiteral("  "), "NULL"); }, "NULL"},
    {"TimeOnly", [] { return TSQL::ToStr(QTime(13, 5, 9), "NULL"); }, "'13:05:09'"},
    {"TimeNullIsDefault", [] { return TSQL::ToStr(QTime(), "NULL"); }, "NULL"},
    {"TimeMidnightIsAValue", [] { return TSQL::ToStr(QTime(0, 0), "NULL"); }, "'00:00:00'"},
    {"TimeOfDateTime", [] { return TSQL::AsTime(DH(2024, 1, 1, 7, 8, 9), "NULL"); }, "'07:08:09'"},
    {"TimeOnlyAsDateIsDefault", [] { return TSQL::AsDate(QTime(8, 0), "NULL"); }, "NULL"},
    {"TimeOnlyAsDateTimeOnBaseDate", [] { return TSQL::AsDateTime(QTime(12, 0), "NULL"); },
     "'12/30/1899 12:00:00'"},
    {"FormatDateTime", [] { return TSQL::AsFormatDateTime("yyyy-MM-dd", QDate(2024, 2, 3), "NULL"); },
     "'2024-02-03'"},
    {"FormatDateTimeEmpty", [] { return TSQL::AsFormatDateTime("yyyy", QVariant(), "NULL"); }, "NULL"},

    // Ranges
    {"DateRange", [] { return TSQL::ToStr(QDate(2024, 1, 31), QDate(2024, 2, 15)); },
     "'01/31/2024' AND '02/15/2024'"},
    {"DateRangeEmptyBoundIsBaseDate", [] { return TSQL::AsDate(QVariant(), QDate(2024, 1, 1)); },
     "'12/30/1899' AND '01/01/2024'"},
    {"TimeRange", [] { return TSQL::ToStr(QTime(8, 0), QTime(18, 30, 5)); }, "'08:00:00' AND '18:30:05'"},
    {"DateTimeRange", [] { return TSQL::ToStr(DH(2024, 1, 1, 0, 0, 0), DH(2024, 1, 31, 23, 59, 59)); },
     "'01/01/2024 00:00:00' AND '01/31/2024 23:59:59'"},

    // Casts
    {"CastOfNullInBlanks", [] { return TSQL::Cast(QStringLiteral(" null\t"), QStringLiteral("ANYTHING")); },
     "NULL"},
    {"CastOfBlankIsNull", [] { return TSQL::Cast(QStringLiteral("  "), QStringLiteral("DATE")); }, "NULL"},
    {"CastKeepsValueAsGiven",
     [] { return TSQL::Cast(QStringLiteral("'x' "), QStringLiteral("VARCHAR(10)")); },
     "CAST('x'  AS VARCHAR(10))"},
    {"CastAsDatePair", [] { return TSQL::CastAsDate(QDate(2024, 1, 31), QDate(2024, 2, 15)); },
     "CAST('01/31/2024' AS DATE) AND CAST('02/15/2024' AS DATE)"},
    {"CastAsDateEmptyIsBaseDate", [] { return TSQL::CastAsDate(QDate()); }, "CAST('12/30/1899' AS DATE)"},
    {"CastAsDateNullDefault", [] { return TSQL::CastAsDate(QDate(), QDate(2024, 5, 6), "NULL"); },
     "NULL AND CAST('05/06/2024' AS DATE)"},
    {"CastAsTimeEmptyIsMidnight", [] { return TSQL::CastAsTime(QTime()); }, "CAST('00:00:00' AS TIME)"},
    {"CastAsTimePairDefault", [] { return TSQL::CastAsTime(QTime(9, 1, 2), QTime(), "NULL"); },
     "CAST('09:01:02' AS TIME) AND NULL"},
    {"CastAsTimeOfText", [] { return TSQL::CastAsTime(QStringLiteral(" 8:00 "), QStringLiteral("18:00")); },
     "CAST('8:00' AS TIME) AND CAST('18:00' AS TIME)"},
    {"CastAsTimeStamp", [] { return TSQL::CastAsTimeStamp(DH(2024, 2, 29, 6, 7, 8), "NULL"); },
     "CAST('02/29/2024 06:07:08' AS TIMESTAMP)"},

    // Expressions
    {"Extract", [] { return TSQL::Extract(QStringLiteral("MONTH"), QStringLiteral("cps_data")); },
     "EXTRACT(MONTH FROM cps_data)"},
    {"ExtractYearOfColumn", [] { return TSQL::ExtractYear(QStringLiteral("sor_data")); },
     "EXTRACT(YEAR FROM sor_data)"},
    {"ExtractMonthOfDateTime", [] { return TSQL::ExtractMonth(DH(2024, 3, 5, 10, 0, 0)); },
     "EXTRACT(MONTH FROM CAST('03/05/2024 10:00:00' AS TIMESTAMP))"},
    {"ExtractOfEmptyDate", [] { return TSQL::ExtractYear(QDateTime()); }, "EXTRACT(YEAR FROM NULL)"},
    {"Substring", [] { return TSQL::Substring(QStringLiteral(" O'x "), 2, 3); },
     "SUBSTRING('O''x' FROM 2 FOR 3)"},
    {"CurrentTimeStamp", [] { return TSQL::CurrentTimeStamp(); }, "CURRENT_TIMESTAMP"},

    // Lists
    {"StringList",
     [] {
         // Each list item is trimmed and quoted like a single string, and with the switch a blank
         // item becomes NULL.
         return TSQL::ToStr(QStringList{" a ", "\t", "b'c"}, true);
     },
     "'a', NULL, 'b''c'"},
    {"StringListCut",
     [] {
         // Length and side apply to each item: ABCDEFG keeps its last three letters, while XY is
         // already short enough.
         return TSQL::AsString(QStringList{"ABCDEFG", "XY"}, false, 3, true);
     },
     "'EFG', 'XY'"},
    {"EmptyStringList", [] { return TSQL::AsString(QStringList{}); }, ""},
    {"InOfOneValue", [] { return TSQL::ToStr(QStringLiteral("pre_codigo"), qint64(7)); },
     "pre_codigo IN (7)"},
    {"InOfOneZeroWithSwitch", [] { return TSQL::ToStr(QStringLiteral("pre_codigo"), 0, true); },
     "pre_codigo IN (NULL)"},
    {"InOfStrings",
     [] {
         // Values in an IN list are trimmed and quoted like single strings.
         return TSQL::ToStr(QStringLiteral("uf"), QStringList{"SP", " RJ "});
     },
     "uf IN ('SP', 'RJ')"},
    {"InOfEmptyList", [] { return TSQL::AsInteger(QStringLiteral("id"), QList<qint64>{}); }, "id IN ()"},
};

class TSQLCaso : public testing::TestWithParam<Caso> {
protected:
    // As a member, the locale is set before each case's body and restored after it.
    LocaleBrasil fLocale;
};

// Ranges join two literals with AND, and an empty bound without a default becomes the base date.
// Casts wrap the literal in CAST(... AS type), except that blank or null text, or an empty value
// whose default is NULL, gives a bare NULL.
TEST_P(TSQLCaso, WritesTheExpectedLiteral) {
    // Reals use a point and no grouping, round half away from zero (1.005 to 1.01, -2.5 to -3),
    // never show a negative zero, and treat negative decimals as none; this check proves the
    // locale would otherwise give commas.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    // Dates are quoted month first. An invalid date, the base date 1899-12-30 or one before it, a
    // time alone, or blank text gives the default instead. A serial number counts days from that
    // base, so 45292.75 is 2024-01-01 at 18:00.
    EXPECT_EQ(GetParam().chamada(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Literais, TSQLCaso, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The numbers 1..n and the literal the server gets for one group of them.
QList<qint64> Numeros(qint64 de, qint64 ate) {
    QList<qint64> n;
    for (qint64 i = de; i <= ate; ++i)
        n << i;
    return n;
}

// Builds one group as TSQL writes it: the column, IN, and the values joined by a comma and a
// space.
QString Grupo(qint64 de, qint64 ate) {
    QStringList partes;
    for (qint64 i = de; i <= ate; ++i)
        partes << QString::number(i);
    return QStringLiteral("id IN (") + partes.join(QStringLiteral(", ")) + QStringLiteral(")");
}

TEST(TSQLListaIn, ExactlyFifteenHundredIsOneGroupWithoutParentheses) {
    // At exactly 1500 values the result is a single group with no outer parentheses.
    EXPECT_EQ(TSQL::AsInteger(QStringLiteral("id"), Numeros(1, 1500)), Grupo(1, 1500));
}

TEST(TSQLListaIn, OneMoreOpensASecondGroupInParentheses) {
    // Past 1500, the groups are joined by OR and the whole is wrapped in parentheses, so it stays
    // one condition inside a larger WHERE.
    EXPECT_EQ(TSQL::AsInteger(QStringLiteral("id"), Numeros(1, 1501)),
              QStringLiteral("(") + Grupo(1, 1500) + QStringLiteral(" OR id IN (1501))"));
}

TEST(TSQLListaIn, ThreeThousandAndOneGiveThreeGroups) {
    // 3001 values split into groups of 1500, 1500 and 1.
    EXPECT_EQ(TSQL::AsInteger(QStringLiteral("id"), Numeros(1, 3001)),
              QStringLiteral("(") + Grupo(1, 1500) + QStringLiteral(" OR ") + Grupo(1501, 3000) +
                  QStringLiteral(" OR id IN (3001))"));
}

TEST(TSQLListaIn, StringValuesAreGroupedTheSameWay) {
    QStringList nomes;
    for (int i = 0; i < 1501; ++i)
        nomes << QStringLiteral("n%1").arg(i);
    // Of the 1501 names, n0 to n1499 fill the first group and n1500 starts the second.
    const QString in = TSQL::ToStr(QStringLiteral("nome"), nomes);
    EXPECT_TRUE(in.startsWith(QStringLiteral("(nome IN ('n0', 'n1', ")));
    EXPECT_TRUE(in.endsWith(QStringLiteral("'n1499') OR nome IN ('n1500'))")));
}

// Values the SQL text cannot carry must stop the statement instead of producing broken SQL.
TEST(TSQLConversao, UnreadableValuesRaiseConversionError) {
    // Unreadable text, an impossible day such as February 31, NaN and infinity all throw
    // EConversao instead of producing a literal.
    EXPECT_THROW(TSQL::AsDate(QStringLiteral("amanhã"), "NULL"), EConversao);
    EXPECT_THROW(TSQL::AsDateTime(QStringLiteral("31/02/2024"), "NULL"), EConversao);
    EXPECT_THROW(TSQL::AsFloat(QStringLiteral("dez"), 2, false), EConversao);
    EXPECT_THROW(TSQL::ToStr(std::numeric_limits<double>::quiet_NaN(), 2, false), EConversao);
    EXPECT_THROW(TSQL::ToStr(std::numeric_limits<double>::infinity(), 0, true), EConversao);
}

// A minimal IItensMarcaveis over a vector, for feeding MontaLista fixed items.
class ListaMarcavel : public IItensMarcaveis {
public:
    struct Item {
        QString texto;
        bool marcado;
    };
    explicit ListaMarcavel(std::vector<Item> pItens) : fItens(std::move(pItens)) {}
    int Quantidade() const override { return static_cast<int>(fItens.size()); }
    // at() throws std::out_of_range on a bad index rather than reading past the end.
    QString Texto(int i) const override { return fItens.at(i).texto; }
    bool Marcado(int i) const override { return fItens.at(i).marcado; }

private:
    std::vector<Item> fItens;
};

TEST(TSQLMontaLista, ListsTheItemsWhoseStateDiffersFromTheGivenOne) {
    const ListaMarcavel lista({{"Diário", true}, {"Mensal", false}, {"D'Ouro", true}});
    // MontaLista lists the items whose mark differs from the state given: with false that is the
    // two marked items, quoted and in parentheses, and with true only the unmarked one.
    EXPECT_EQ(TSQL::MontaLista(lista, false), QStringLiteral("('Diário', 'D''Ouro')"));
    EXPECT_EQ(TSQL::MontaLista(lista, true), QStringLiteral("('Mensal')"));
}

TEST(TSQLMontaLista, NoQualifyingItemGivesEmptyText) {
    // When no item qualifies, or the list is empty, the result is empty text, not an empty pair of
    // parentheses.
    EXPECT_EQ(TSQL::MontaLista(ListaMarcavel({{"A", true}, {"B", true}}), true), QString());
    EXPECT_EQ(TSQL::MontaLista(ListaMarcavel(std::vector<ListaMarcavel::Item>{}), false), QString());
}

} // namespace
