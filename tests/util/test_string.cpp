/*
 * Table tests of TString's text helpers: accent stripping, padding to a width, phone layout and
 * e-mail checks. Q reads the literals as UTF-8, so the accented cases compare as text.
 */
#include "util/TString.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString Q(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

TEST(Acentos, PrintsCapitalsWithoutAccents) {
    struct Caso { const char* texto; const char* esperado; };
    // Letters are capitalised and stripped of accents, and apostrophes are removed. The ordinal
    // signs become a plain lowercase o and a, as "1ª via" giving "1a VIA" shows.
    const Caso casos[] = {
        {"", ""},
        {"ação", "ACAO"},
        {"Pão de Açúcar", "PAO DE ACUCAR"},
        {"D'Ávila 'x'", "DAVILA X"},
        {"''", ""},
        {"Nº 5, 1ª via", "No 5, 1a VIA"},
        {"ÀÁÂÃÄ èéêë ìíîï òóôõö ùúûü ñ", "AAAAA EEEE IIII OOOOO UUUU N"},
        {"ÿ", "Y"},
        // Letters the printer has no plain form for pass through as capitals.
        {"åæðøý×", "ÅÆÐØÝ×"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TString::Acentos(Q(c.texto)), Q(c.esperado));
    }
}

TEST(Acentos, IgnoresTheMachineLocale) {
    // The Turkish default locale would capitalise i as a dotted capital. The expected "PIRAMIDE"
    // shows the conversion ignores the default locale. The previous default is put back right
    // after the call.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString resultado = TString::Acentos(Q("pirâmide"));
    QLocale::setDefault(anterior);
    EXPECT_EQ(resultado, Q("PIRAMIDE"));
}

TEST(Preencher, CoreLaysTextIntoWidth) {
    using A = TAlignment;
    const QString t39(39, u'x');
    const QString t45(45, u'y');
    struct Caso { QString texto; int tam; A align; bool cortar; QString esperado; };
    // An odd spare space doesn't always fall on one side: "ABC" in 6 gets one before and two
    // after, "AB" in 7 three before and two after. Wider text comes back whole unless cortar keeps
    // its first tam characters, and a width of zero or less with cortar gives "".
    const Caso casos[] = {
        {"", 40, A::taCenter, false, QString(40, u' ')},
        {t39, 40, A::taCenter, false, t39 + " "},
        {t45, 40, A::taCenter, false, t45},
        {t45, 40, A::taCenter, true, t45.left(40)},
        {"AB", 6, A::taCenter, false, "  AB  "},
        {"ABC", 6, A::taCenter, false, " ABC  "},
        {"ABC", 7, A::taCenter, false, "  ABC  "},
        {"AB", 7, A::taCenter, false, "   AB  "},
        {"AB", 3, A::taCenter, false, "AB "},
        {"AB", 5, A::taLeftJustify, false, "AB   "},
        {"AB", 5, A::taRightJustify, false, "   AB"},
        {"ABCDEF", 3, A::taLeftJustify, false, "ABCDEF"},
        {"ABCDEF", 3, A::taRightJustify, false, "ABCDEF"},
        {"ABCDEF", 3, A::taRightJustify, true, "ABC"},
        {"ABC", 3, A::taLeftJustify, true, "ABC"},
        {"AB", 0, A::taLeftJustify, true, ""},
        {"AB", -2, A::taCenter, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("[%1] %2 %3 %4").arg(c.texto).arg(c.tam).arg(int(c.align))
                         .arg(c.cortar).toStdString());
        EXPECT_EQ(TString::Preencher(c.texto, c.tam, c.align, c.cortar), c.esperado);
    }
}

TEST(Preencher, OverloadsChooseAlignmentAndCut) {
    // Without an alignment the text goes left. The bool overloads take centre-or-left, then the
    // cut flag. The alignment overload does not cut here.
    EXPECT_EQ(TString::Preencher("AB", 6), "AB    ");
    EXPECT_EQ(TString::Preencher("AB", 6, true), "  AB  ");
    EXPECT_EQ(TString::Preencher("AB", 6, false), "AB    ");
    EXPECT_EQ(TString::Preencher("ABCDEF", 3, true, true), "ABC");
    EXPECT_EQ(TString::Preencher("ABCDEF", 3, false, false), "ABCDEF");
    EXPECT_EQ(TString::Preencher("AB", 6, TAlignment::taRightJustify), "    AB");
    EXPECT_EQ(TString::Preencher("ABCDEF", 3, TAlignment::taRightJustify), "ABCDEF");
}

TEST(FormataFone, LaysOutNumbersForDisplay) {
    struct Caso { QVariant fone; const char* area; const char* esperado; };
    // The character count picks the layout. Ten characters give "(51) 3333-4444", but "0513334444"
    // gives "(051) 333-4444" and "0800123456" gives "0800 - 123456". Lengths with no layout, like
    // 3 or 13, come back unchanged, and "51)3333" splits as seven characters.
    const Caso casos[] = {
        // Plain numbers, by length.
        {"3334444", "", "333-4444"},
        {"33334444", "", "3333-4444"},
        {"  33334444  ", "", "3333-4444"},
        {"999998888", "", "99999-8888"},
        {"5133334444", "", "(51) 3333-4444"},
        {"0513334444", "", "(051) 333-4444"},
        {"0800123456", "", "0800 - 123456"},
        {"51999998888", "", "(51) 99999-8888"},
        {"05133334444", "", "(051) 3333-4444"},
        {"08001234567", "", "0800 - 1234567"},
        {"905133334444", "", "9 (51) 3333-4444"},
        {"051999998888", "", "(051) 99999-8888"},
        {"123", "", "123"},
        {"5551999998888", "", "5551999998888"},
        {"51)3333", "", "51)-3333"},
        {QVariant(qlonglong(51999998888)), "", "(51) 99999-8888"},
        // Empty and null values.
        {QVariant(), "51", ""},
        {QVariant(QMetaType::fromType<int>()), "51", ""},
        {"", "51", ""},
        // Written with the area code in parentheses.
        {"(51)3333-4444", "11", "(51) 3333-4444"},
        {"(51) 3333-4444", "", "(51)  3333-4444"},
        {"()3333-4444", "51", "(51) 3333-4444"},
        {"(51)33334444", "", "(51) 33334444"},
        {"Tel. (51)3333-4444", "", "(51) 3333-4444"},
        {"(51)3333-44-44", "", "(51) 3333-44-44"},
        {"(513333", "", "(513333) "},
    };
    // A value with parentheses takes its area code from them, and pArea only fills empty ones.
    // Text before the parenthesis is dropped, and a space after it is kept, giving two spaces.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fone.toString().toStdString());
        EXPECT_EQ(TString::FormataFone(c.fone, Q(c.area)), Q(c.esperado));
    }
}

TEST(ValidarEmail, AcceptsOnlyWhenEveryAddressIsValid) {
    struct Caso { const char* email; bool multiplos; bool esperado; };
    // Surrounding spaces are trimmed, and an address needs a dot after the @. With multiplos the
    // text is split on ';' and blank pieces are skipped. Every remaining piece must pass, and at
    // least one must exist.
    const Caso casos[] = {
        {"", false, false},
        {"   ", false, false},
        {";; ;", true, false},
        {"joao@hotel.com.br", false, true},
        {"  joao.silva-1@hotel-sul.com  ", false, true},
        {"joao@hotel", false, false},
        {"joao.hotel.com", false, false},
        {"a@b.com; ;c@d.com.br", true, true},
        {"a@b.com;", true, true},
        {"a@b.com;invalido", true, false},
        {"invalido;a@b.com", true, false},
        // One address when not split; the search is not anchored, so part of it will do.
        {"a@b.com;invalido", false, true},
        {"Joao <joao@hotel.com>", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(TString::ValidarEmail(Q(c.email), c.multiplos), c.esperado);
    }
}
