#include <gtest/gtest.h>

#include "db/TCrypt.h"
#include "util/EConversao.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Every byte value 1..255 as Windows-1252 text: with the length byte these give words up
// to 0xFFFF, the ones that overflowed five digits with a larger offset.
QString TodosOsBytes() {
    QByteArray lBytes;
    for (int i = 1; i <= 255; ++i)
        lBytes.append(char(i));
    return QStringDecoder("windows-1252").decode(lBytes);
}

bool SoDigitos(const QString& s) {
    return QRegularExpression(QStringLiteral("^[0-9]*$")).match(s).hasMatch();
}

struct CasoIdaVolta {
    const char* nome;
    QString texto;
    int digitos;
};

void PrintTo(const CasoIdaVolta& pCaso, std::ostream* pSaida) {
    *pSaida << pCaso.nome;
}

class TCryptIdaVolta : public ::testing::TestWithParam<CasoIdaVolta> {};

TEST_P(TCryptIdaVolta, DecryptDevolveOTextoCifrado) {
    const CasoIdaVolta& lCaso = GetParam();
    const QString lCifrado = TCrypt::Encrypt(lCaso.texto);
    EXPECT_EQ(lCifrado.size(), lCaso.digitos);
    EXPECT_TRUE(SoDigitos(lCifrado)) << lCifrado.toStdString();
    EXPECT_EQ(TCrypt::Decrypt(lCifrado), lCaso.texto);
    EXPECT_EQ(TCrypt::Criptografia(true, TCrypt::Criptografia(false, lCaso.texto)), lCaso.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, TCryptIdaVolta,
    ::testing::Values(CasoIdaVolta{"vazio", QString(), 25}, CasoIdaVolta{"um", QStringLiteral("A"), 25},
                      CasoIdaVolta{"nove", QStringLiteral("SYSDBA123"), 25},
                      CasoIdaVolta{"dez", QStringLiteral("masterkey1"), 30},
                      CasoIdaVolta{"onze", QStringLiteral("Kvex#Sort26"), 30},
                      CasoIdaVolta{"doze", QStringLiteral("abcdefghijkl"), 35},
                      CasoIdaVolta{"acentos", QStringLiteral("Conceição"), 25},
                      CasoIdaVolta{"acentosLongo", QStringLiteral("Ação Sorteio ÀÉÎÕÜ çÿ€"), 60},
                      CasoIdaVolta{"todosOsBytes", TodosOsBytes(), 640}),
    [](const auto& pInfo) { return std::string(pInfo.param.nome); });

TEST(TCrypt, CadaPalavraMaisOOffsetEmCincoDigitos) {
    // "A": bytes 1, 'A' x 9 -> words 1 + 256*65 and 65 + 256*65 (x4), each plus K.
    EXPECT_EQ(TCrypt::K, 27182);
    EXPECT_EQ(TCrypt::Encrypt(QStringLiteral("A")), QStringLiteral("4382343887438874388743887"));
    // A short text is repeated to fill ten bytes: "ab" -> 1 'a' ... as "ababababa".
    EXPECT_EQ(TCrypt::Encrypt(QStringLiteral("ab")).left(5), QString::number(2 + 256 * 'a' + TCrypt::K));
    // The byte after a 10-character text is 0.
    EXPECT_EQ(TCrypt::Encrypt(QStringLiteral("abcdefghij")).right(5), QString::number('j' + TCrypt::K));
}

TEST(TCrypt, TextoAlemDe255CaracteresFicaNosPrimeiros255) {
    const QString lLongo = QString(200, QLatin1Char('x')) + QString(100, QLatin1Char('y'));
    const QString lCifrado = TCrypt::Encrypt(lLongo);
    EXPECT_EQ(lCifrado.size(), 640);
    EXPECT_EQ(TCrypt::Decrypt(lCifrado), lLongo.left(255));
}

TEST(TCrypt, CaractereForaDaPaginaDeCodigoViraInterrogacao) {
    EXPECT_EQ(TCrypt::Decrypt(TCrypt::Encrypt(QStringLiteral("a中b\U0001F600c"))), QStringLiteral("a?b?c"));
}

TEST(TCrypt, DecryptPartindoDe35Brancos) {
    EXPECT_EQ(TCrypt::Decrypt(QString()), QString(35, QLatin1Char(' ')));
    // One word: length 1, 'A'.
    EXPECT_EQ(TCrypt::Decrypt(QStringLiteral("43823")), QStringLiteral("A"));
    // Length 200 with only 36 bytes there: the result stops at the last byte.
    EXPECT_EQ(TCrypt::Decrypt(QString::number(200 + 256 * 'A' + TCrypt::K)),
              QStringLiteral("A") + QString(34, QLatin1Char(' ')));
    // A short last group is read as it is: "2" minus K is no word.
    EXPECT_THROW(TCrypt::Decrypt(QStringLiteral("438232")), EConversao);
}

TEST(TCrypt, DigitosEstragadosLevantamEConversao) {
    for (const char* lEntrada : {"abcde", "4382x43887", "43823 4388", "-1234", "+4382", "12345", "99999",
                                 "4382343887438874388743887x", "4382343887438874388743887 "}) {
        EXPECT_THROW(TCrypt::Decrypt(QString::fromLatin1(lEntrada)), EConversao) << lEntrada;
        EXPECT_THROW(TCrypt::Criptografia(true, QString::fromLatin1(lEntrada)), EConversao) << lEntrada;
    }
}

} // namespace
