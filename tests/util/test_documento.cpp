/*
 * Tests the document factory and the mask formatting shared by every document type. For Brazil the
 * factory picks CPF or CNPJ by person type, for Uruguay it picks RUC for either type, and for
 * anything else a generic DOC. Each table row runs under SCOPED_TRACE, so a failure names its
 * input.
 */
#include "util/TDocumento.h"
#include "util/TDocumentoBase.h"
#include "util/TDocumentoCNPJ.h"
#include "util/TDocumentoCPF.h"
#include "util/TDocumentoRUC.h"

#include <gtest/gtest.h>

TEST(CriarDocumento, ChoosesTheDocumentOfTheCountry) {
    struct Caso { bool pessoaFisica; const char* pais; const char* descricao; const char* mascara; };
    // Country names are compared after trimming spaces and folding case, in Portuguese or English
    // spelling. A longer name such as "Brasil do Sul" does not match and falls to DOC, whose mask
    // is empty.
    const Caso casos[] = {
        {true, "  brasil  ", "CPF", "!999.999.999-99;1"},
        {true, "BRAZIL", "CPF", "!999.999.999-99;1"},
        {false, "Brazil", "CNPJ", "!99.999.999/9999-99;1"},
        {false, "BRASIL", "CNPJ", "!99.999.999/9999-99;1"},
        {true, "URUGUAY", "RUC", "!999999999999;1"},
        {false, "uruguai", "RUC", "!999999999999;1"},
        {true, "", "DOC", ""},
        {true, "Argentina", "DOC", ""},
        {false, "Brasil do Sul", "DOC", ""},
        // Only a to z fold: the long s must not pass for an s.
        {true, "BRA\u017FIL", "DOC", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pais);
        const std::shared_ptr<IDocumento> doc =
            TDocumento::CriarDocumento(c.pessoaFisica, QString::fromUtf8(c.pais));
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->Descricao(), c.descricao);
        EXPECT_EQ(doc->Mascara(), c.mascara);
    }
}

TEST(Formatar, LaysTheDigitsIntoTheMask) {
    const QString cpf = TDocumentoCPF().Mascara();
    const QString cnpj = TDocumentoCNPJ().Mascara();
    const QString ruc = TDocumentoRUC().Mascara();
    struct Caso { QString mascara; QVariant documento; QString esperado; };
    // The input's digits are laid into the mask's places in order. Missing places become spaces
    // ("1234" in the CNPJ mask gives "12.34 .   /    -  "), and extra digits are dropped. Input
    // without digits comes back unchanged, a null or empty value gives "", and a number is
    // formatted by its digits.
    const Caso casos[] = {
        {cpf, "12345678909", "123.456.789-09"},
        {cpf, "123.456.789-09", "123.456.789-09"},
        {cpf, "123456789", "123.456.789-  "},
        {cpf, "1234567890123", "123.456.789-01"},
        {cpf, QVariant(qlonglong(12345678909)), "123.456.789-09"},
        {cpf, "sem numero", "sem numero"},
        {cpf, " abc ", " abc "},
        {cpf, "", ""},
        {cpf, QVariant(), ""},
        {cpf, QVariant(QMetaType::fromType<qlonglong>()), ""},
        {cnpj, "12345678000195", "12.345.678/0001-95"},
        {cnpj, "12.345.678/0001-95", "12.345.678/0001-95"},
        {cnpj, "1234", "12.34 .   /    -  "},
        {cnpj, "123456780001950000", "12.345.678/0001-95"},
        {ruc, "210000000012", "210000000012"},
        {ruc, "21-000000-0012", "210000000012"},
        {ruc, "123", "123         "},
        {ruc, "1234567890123456", "123456789012"},
        {ruc, "RUC", "RUC"},
        // Any digit in the pattern is a place; prefix and suffix are optional.
        {"00-0", "a1b2c3d4", "12-3"},
        {"!  ;1", "123", "123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.mascara + " <- " + c.documento.toString()).toStdString());
        EXPECT_EQ(TDocumentoBase("T", c.mascara).Formatar(c.documento), c.esperado);
    }
}

TEST(Formatar, DocumentsFromTheFactoryFormatThroughTheInterface) {
    // Paraguay is not a matched country, so its document's empty mask leaves the text as given,
    // spaces and dots included.
    EXPECT_EQ(TDocumento::CriarDocumento(true, "Brasil")->Formatar("12345678909"),
              "123.456.789-09");
    EXPECT_EQ(TDocumento::CriarDocumento(true, "Paraguai")->Formatar(" 12.345.678 "),
              " 12.345.678 ");
}
