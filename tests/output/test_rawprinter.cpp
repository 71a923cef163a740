/*
 * Tests TRAWPrinter sending raw bytes to a print queue, the paper-cut codes from
 * TImpressoraNaoFiscal, and TFuncao::ImprimirMatricial, which uses both. ComIni fixes the
 * program's folder at a test folder, so each test writes its own KVEX.INI through TIni. RawPrinter
 * adds a test queue from ImpressoraTeste, guarded by EXIGIR_CUPS, whose ProximoTrabalho returns
 * the bytes of the next job in order. A job goes BeginDoc, then writes, then EndDoc or Abort, and
 * Level and Enviado report its state.
 */
#include "ImpressoraTeste.h"
#include "PastaTeste.h"

#include "db/TCaminho.h"
#include "db/TIni.h"
#include "output/TAnsi.h"
#include "output/TFuncao.h"
#include "output/TImpressoraNaoFiscal.h"
#include "output/TRAWPrinter.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each code is cut to one char, so values 128 to 255 can be listed as plain numbers.
QByteArray Bytes(std::initializer_list<int> pCodigos) {
    QByteArray b;
    for (int c : pCodigos)
        b.append(char(c));
    return b;
}

// Leading bytes expected before the cut codes of maker code 2; they stay even when the settings
// supply the codes.
const QByteArray kPrefixoBematech = Bytes({29, 249, 32, 0, 27, 116, 8});

// The program's folder with a KVEX.INI of the test's own.
class ComIni : public ::testing::Test {
protected:
    // TCaminho then treats the test folder as the program's folder; TearDown passes an empty path
    // so later tests get the usual one back.
    void SetUp() override { TCaminho::FixarPrograma(pasta.Caminho()); }
    void TearDown() override { TCaminho::FixarPrograma({}); }
    QString Ini() const { return pasta.Arquivo(QStringLiteral("KVEX.INI")); }
    // Writes both keys even when empty, so a case without codes is stated explicitly rather than
    // left over from an earlier test.
    void Impressora(const QString& pFabricante, const QString& pCodigos) {
        TIni::Write(Ini(), "IMPRESSORA_NAO_FISCAL", "FABRICANTE", pFabricante);
        TIni::Write(Ini(), "IMPRESSORA_NAO_FISCAL", "CODIGOS_ASCII", pCodigos);
    }
    PastaTeste pasta;
};

// --- TRAWPrinter against a real queue -----------------------------------------------

class RawPrinter : public ComIni {
protected:
    void SetUp() override {
        // Runs the base SetUp first so the folder is fixed before the queue check.
        ComIni::SetUp();
        EXIGIR_CUPS();
        fila = std::make_unique<ImpressoraTeste>();
        ASSERT_TRUE(fila->Criada());
    }
    std::unique_ptr<ImpressoraTeste> fila;
};

// Each write of one document leaves as a single job, with text converted to the desk code page.
TEST_F(RawPrinter, SendsEveryWriteAsOneJobInTheDeskCodePage) {
    TRAWPrinter p;
    p.SetPrinterName(fila->Nome());
    p.SetDocumentTitle(QStringLiteral("Cupom 1"));
    ASSERT_TRUE(p.BeginDoc());
    // Level is 3 while a document is open and 0 once it is closed or aborted.
    EXPECT_EQ(p.Level(), 3);
    EXPECT_TRUE(p.WriteLn(QStringLiteral("Linha")));
    // The text holds a cedilla, a tilde, the euro sign and a character the code page lacks.
    EXPECT_TRUE(p.WriteStr(QStringLiteral("Ação € 中")));
    EXPECT_TRUE(p.CR());
    EXPECT_TRUE(p.LF());
    EXPECT_TRUE(p.NextPage());
    // Write sends raw bytes unconverted and returns how many it wrote.
    EXPECT_EQ(p.Write("\x1b\x40", 2), 2u);
    EXPECT_TRUE(p.EndDoc());
    EXPECT_EQ(p.Level(), 0);
    // Enviado is set only once EndDoc has delivered the job.
    EXPECT_TRUE(p.Enviado());

    const auto job = fila->ProximoTrabalho();
    ASSERT_TRUE(job.has_value());
    // Line feed before carriage return; accents and the euro as single bytes; a
    // character the code page lacks as '?'.
    EXPECT_EQ(*job, QByteArray("Linha\n\r") + Bytes({'A', 0xE7, 0xE3, 'o', ' ', 0x80, ' ', '?'}) +
                        QByteArray("\r\n\f\x1b\x40"));
}

// An aborted job is dropped, and the same object can open new documents afterwards.
TEST_F(RawPrinter, AnAbortedJobNeverReachesThePrinterAndTheObjectPrintsAgain) {
    TRAWPrinter p;
    p.SetPrinterName(fila->Nome());
    ASSERT_TRUE(p.BeginDoc());
    p.WriteLn(QStringLiteral("perdido"));
    EXPECT_TRUE(p.Abort());
    EXPECT_EQ(p.Level(), 0);
    EXPECT_FALSE(p.Enviado());
    {
        // Destroying an object with an open job aborts it as well.
        TRAWPrinter outra;
        outra.SetPrinterName(fila->Nome());
        ASSERT_TRUE(outra.BeginDoc());
        outra.WriteLn(QStringLiteral("descartado"));
    }
    // The same object that aborted prints two more jobs.
    for (const char* texto : {"primeiro", "segundo"}) {
        ASSERT_TRUE(p.BeginDoc());
        p.WriteStr(QString::fromLatin1(texto));
        ASSERT_TRUE(p.EndDoc());
    }
    // Jobs leave a queue in order: had the aborted ones been printed they would come first.
    EXPECT_EQ(fila->ProximoTrabalho(), QByteArray("primeiro"));
    EXPECT_EQ(fila->ProximoTrabalho(), QByteArray("segundo"));
}

// With a missing queue BeginDoc fails and each write reports failure. EndDoc still returns true
// while Enviado stays false.
TEST_F(RawPrinter, AQueueThatDoesNotExistOpensNothingAndWritesNothing) {
    TRAWPrinter p;
    p.SetPrinterName(ImpressoraTeste::NomeInexistente());
    EXPECT_FALSE(p.BeginDoc());
    EXPECT_EQ(p.Level(), 0);
    EXPECT_EQ(p.Write("x", 1), 0u);
    EXPECT_FALSE(p.WriteLn(QStringLiteral("nada")));
    EXPECT_TRUE(p.EndDoc());
    EXPECT_FALSE(p.Enviado());
    // Without a document the steps do nothing and report so; nothing raises.
    EXPECT_TRUE(p.Abort());
    // Abort returns true without a document, while CR returns false.
    EXPECT_FALSE(p.CR());
}

// Both SetToDefaultPrinter and a BeginDoc without a name resolve to the default queue and store
// its name.
TEST_F(RawPrinter, WithoutANameTheJobGoesToTheDefaultDestination) {
    ASSERT_TRUE(fila->TornarPadrao());
    TRAWPrinter p;
    EXPECT_TRUE(p.SetToDefaultPrinter());
    EXPECT_EQ(p.PrinterName(), fila->Nome());

    TRAWPrinter semNome;
    // No name was set: BeginDoc looks up the default and fills in PrinterName.
    ASSERT_TRUE(semNome.BeginDoc());
    EXPECT_EQ(semNome.PrinterName(), fila->Nome());
    semNome.WriteLn(QStringLiteral("padrao"));
    semNome.EndDoc();
    EXPECT_EQ(fila->ProximoTrabalho(), QByteArray("padrao\n\r"));
}

// --- paper cut by maker ---------------------------------------------------------------

struct CasoCorte {
    const char* nome;
    QString fabricante;
    QString codigos;
    // Expected Fabricante(): 0 for an empty, unknown or not exactly matching name.
    int codigoFabricante;
    // Bytes after TAnsi::Codificar; empty when neither the maker nor the settings give codes.
    QByteArray esperado;
};

void PrintTo(const CasoCorte& pCaso, std::ostream* pSaida) { *pSaida << pCaso.nome; }

class Guilhotina : public ComIni, public ::testing::WithParamInterface<CasoCorte> {};

// Guilhotina returns text; Codificar turns it into bytes so the exact sequence can be compared.
TEST_P(Guilhotina, PrefixThenTheCodesOfTheSettingsOrOfTheMaker) {
    const CasoCorte& c = GetParam();
    Impressora(c.fabricante, c.codigos);
    EXPECT_EQ(TImpressoraNaoFiscal::Fabricante(), c.codigoFabricante);
    EXPECT_EQ(TAnsi::Codificar(TImpressoraNaoFiscal::Guilhotina()), c.esperado);
}

// From the cases: the maker name matches regardless of case but otherwise exactly. Codes in the
// settings replace the maker's, though maker 2 keeps its prefix. Commas or blanks separate items,
// quotes around an item are dropped, and reading stops at the first item that is not a number, so
// "27,A,109" yields only 27.
INSTANTIATE_TEST_SUITE_P(
    TImpressoraNaoFiscal, Guilhotina,
    ::testing::Values(
        CasoCorte{"SemFabricante", "", "", 0, {}},
        CasoCorte{"DarumaMinusculo", "daruma", "", 1, Bytes({25, 27, 109})},
        // Compared exactly: a model after the name is another maker.
        CasoCorte{"NomeComModelo", "BEMATECH MP-4200", "", 0, {}},
        CasoCorte{"BematechComPrefixo", "BEMATECH", "", 2, kPrefixoBematech + Bytes({27, 119})},
        CasoCorte{"Diebold", "Diebold", "", 3, Bytes({27, 119})},
        CasoCorte{"Elgin", "ELGIN", "", 4, Bytes({29, 86, 0})},
        CasoCorte{"Desconhecido", "EPSON", "", 0, {}},
        CasoCorte{"CodigosSubstituemOsDoFabricante", "ELGIN", "27,109", 4, Bytes({27, 109})},
        CasoCorte{"CodigosSemFabricante", "", "27,109", 0, Bytes({27, 109})},
        CasoCorte{"CodigosBematechMantemPrefixo", "BEMATECH", "27,109", 2, kPrefixoBematech + Bytes({27, 109})},
        CasoCorte{"SegundoItemLetra", "DARUMA", "27,A,109", 1, Bytes({27})},
        CasoCorte{"BrancosSeparamItens", "", "27 109, 10", 0, Bytes({27, 109, 10})},
        CasoCorte{"ItemEntreAspas", "", "\"27\",109", 0, Bytes({27, 109})}),
    [](const auto& info) { return std::string(info.param.nome); });

// The codes come from the maker, not from the 1,2,3 under GUILHOTINA. That key is deleted by the
// cut, while the section's other keys and the printer settings stay.
TEST_F(ComIni, EveryCutDeletesTheCopyOfTheCodesUnderGuilhotinaAndKeepsTheRest) {
    Impressora(QStringLiteral("DIEBOLD"), {});
    TIni::Write(Ini(), "GUILHOTINA", "CODIGOS_ASCII", "1,2,3");
    TIni::Write(Ini(), "GUILHOTINA", "OUTRA", "x");
    EXPECT_EQ(TAnsi::Codificar(TImpressoraNaoFiscal::Guilhotina()), Bytes({27, 119}));
    EXPECT_FALSE(TIni::ValueExists(Ini(), "GUILHOTINA", "CODIGOS_ASCII"));
    EXPECT_EQ(TIni::ReadStr(Ini(), "GUILHOTINA", "OUTRA"), QStringLiteral("x"));
    EXPECT_EQ(TIni::ReadStr(Ini(), "IMPRESSORA_NAO_FISCAL", "FABRICANTE"), QStringLiteral("DIEBOLD"));
}

// --- one printout ---------------------------------------------------------------------

TEST_F(RawPrinter, ImprimirMatricialSendsTheLinesThenTheCutOnlyToPrintersThatCut) {
    // Maker code 2, whose cut bytes start with kPrefixoBematech.
    Impressora(QStringLiteral("BEMATECH"), {});
    const struct {
        TTipoImpMatricial tipo;
        bool corta;
    } casos[] = {{TTipoImpMatricial::timNone, true},
                 {TTipoImpMatricial::timExt40Col, true},
                 {TTipoImpMatricial::timExt80Col, false},
                 {TTipoImpMatricial::timExtM, false}};
    for (const auto& c : casos) {
        TRAWPrinter p;
        p.SetPrinterName(fila->Nome());
        // Three lines, the middle one empty; the É must go out as one byte.
        TFuncao::ImprimirMatricial({&p, {QStringLiteral("A"), QString(), QStringLiteral("É")}, c.tipo});
        EXPECT_TRUE(p.Enviado());
        // Each line is followed by 10, 13: "A", then the empty line, then 0xC9 for É.
        QByteArray esperado = Bytes({'A', 10, 13, 10, 13, 0xC9, 10, 13});
        if (c.corta)
            esperado += kPrefixoBematech + Bytes({27, 119});
        EXPECT_EQ(fila->ProximoTrabalho(), esperado) << int(c.tipo);
    }
}

// With a missing queue the printout ends without raising and leaves no document open.
TEST_F(RawPrinter, ImprimirMatricialToAMissingQueueEndsQuietly) {
    TRAWPrinter p;
    p.SetPrinterName(ImpressoraTeste::NomeInexistente());
    TFuncao::ImprimirMatricial({&p, {QStringLiteral("x")}, TTipoImpMatricial::timNone});
    EXPECT_EQ(p.Level(), 0);
    EXPECT_FALSE(p.Enviado());
}

} // namespace
