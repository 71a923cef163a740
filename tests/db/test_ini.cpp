/*
 * Checks TIni, the reader and writer of INI settings files, against the way the Windows profile
 * calls behave. Sections and keys match regardless of case, the first of two equal keys wins,
 * quotes are stripped, and missing or unreadable values give defaults. Writes are compared byte
 * for byte: only the key written may change, and the file keeps its encoding and line ends. Values
 * the encoding cannot hold are refused, and a file that cannot be read is never replaced. Further
 * tests cover how TDm and TCaminho agree on which KVEX.INI to use, and TIni::Problema's report of
 * lines the parser ignores.
 */
#include "PastaTeste.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Gives an empty array when the file cannot be opened, which then fails the comparison it feeds.
QByteArray Ler(const QString& pArquivo) {
    QFile f(pArquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(Ini, ReadsDefaultsWritesBackAndKeepsWindowsLineEnds) {
    PastaTeste pasta;
    const QString ini = pasta.Escrever("KVEX.INI", "; feito na recepção\r\n[CFG]\r\nIMPGOF=EPSON;TM-T20\r\n");
    EXPECT_EQ(TIni::ReadStr(ini, "CFG", "IMPGOF"), "EPSON;TM-T20");
    EXPECT_EQ(TIni::ReadStr(ini, "cfg", "impgof"), "EPSON;TM-T20") << "keys ignore letter case";
    // With write-back on, a missing key returns the default and is written to the file, which is
    // why ValueExists finds DISPLAY next.
    EXPECT_FALSE(TIni::ReadBool(ini, "SORTEIO", "DISPLAY", false, true));
    EXPECT_TRUE(TIni::ValueExists(ini, "SORTEIO", "DISPLAY"));
    EXPECT_TRUE(TIni::Write(ini, "SORTEIO", "DISPLAY", true));
    EXPECT_TRUE(TIni::ReadBool(ini, "SORTEIO", "DISPLAY"));
    // 6100 replaces the default 6022 that ReadInt is given below.
    EXPECT_TRUE(TIni::Write(ini, "SERV_TCP", "PORTA", 6100));
    EXPECT_EQ(TIni::ReadInt(ini, "SERV_TCP", "PORTA", 6022), 6100);
    EXPECT_TRUE(TIni::DeleteKey(ini, "CFG", "IMPGOF"));
    EXPECT_FALSE(TIni::ValueExists(ini, "CFG", "IMPGOF"));
    const QByteArray bytes = Ler(ini);
    EXPECT_TRUE(bytes.contains("DISPLAY=1\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\n\n")) << "every line ends in CR LF";
    // Equal counts of LF and CR LF mean that no line ends in a bare LF.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // The UTF-8 comment survives the rewrite, so this UTF-8 file is written back as UTF-8.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains("recepção"));
}

TEST(Ini, BadNumbersAndMissingFilesGiveTheDefaults) {
    PastaTeste pasta;
    const QString ini = pasta.Escrever("kvex.ini", "[SERV_TCP]\r\nPORTA=abc\r\n[BD]\r\nDEBUG=2\r\n");
    // abc is not a number, so the default comes back.
    EXPECT_EQ(TIni::ReadInt(ini, "SERV_TCP", "PORTA", 6022), 6022);
    // DEBUG=2 reads as true.
    EXPECT_TRUE(TIni::ReadBool(ini, "BD", "DEBUG")) << "any non-zero number is true";
    const QString ausente = pasta.Arquivo("nada/KVEX.INI");
    EXPECT_EQ(TIni::ReadStr(ausente, "BD", "NOMEBANCO", "kvex.fdb"), "kvex.fdb");
    // The folder nada does not exist, so reading gives the default and writing returns false.
    EXPECT_FALSE(TIni::Write(ausente, "BD", "DEBUG", true)) << "an unwritable file reports failure";
}

TEST(Ini, ReadsFilesWrittenInWindows1252) {
    PastaTeste pasta;
    // These value bytes are not valid UTF-8, and the reader still returns the accented text by
    // decoding them as Windows-1252.
    const QString ini = pasta.Escrever("KVEX.INI", "[CFG]\r\nIMPGOF=Impressora Recep\xe7\xe3o\r\n");
    EXPECT_EQ(TIni::ReadStr(ini, "CFG", "IMPGOF"), QStringLiteral("Impressora Recepção"));
}

TEST(Ini, DataModuleAndOtherReadersFindTheSameFileWhateverItsCase) {
    PastaTeste pasta;
    TCaminho::FixarPrograma(pasta.Caminho());
    TCaminho::FixarSistema(pasta.Arquivo("sistema"));
    // The mixed-case name is found by both TDm and TCaminho, so the lookup does not depend on the
    // name's case.
    const QString ini = pasta.Escrever("Kvex.Ini", "[BD]\r\nNOMEBANCO=hotel.fdb\r\n");
    {
        TDm dm;
        EXPECT_EQ(dm.GetArquivoIni(), ini);
        EXPECT_EQ(TCaminho::IniKVEX(), ini);
        EXPECT_EQ(dm.NomeBanco(), "hotel.fdb");
    }
    // The write must land in Kvex.Ini, not create a second KVEX.INI beside it.
    TIni::Write(TCaminho::IniKVEX(), "SORTEIO", "DISPLAY", true);
    EXPECT_EQ(QDir(pasta.Caminho()).entryList(QDir::Files), QStringList{"Kvex.Ini"}) << "the write went back to the file read";
    QFile::remove(ini);
    // With the program folder's file gone, the system folder's KVEX.INI is the one used.
    QDir().mkpath(pasta.Arquivo("sistema"));
    const QString doSistema = pasta.Escrever("sistema/KVEX.INI", "[BD]\r\nNOMEBANCO=sistema.fdb\r\n");
    TDm dm;
    EXPECT_EQ(dm.GetArquivoIni(), doSistema);
    EXPECT_EQ(dm.NomeBanco(), "sistema.fdb");
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
}

namespace {
// One write case: the file before, the section, key and value to write, and the exact bytes
// expected after the write.
struct CasoEscrita {
    const char* nome;
    QByteArray antes;
    const char* secao;
    const char* chave;
    const char* valor;
    QByteArray depois;
};

// The hotel's file, with what hand editing leaves in it: comments, blank lines, spaces
// around '=', a quoted value, a key written twice, a NUL byte, Windows-1252 accents.
const char kBytes[] = "; configura\xE7\xE3o da recep\xE7\xE3o\r\n"
                          "[BD]\r\n"
                          "NOMSER = servidor\r\n"
                          "CAMBD=\"C:\\KVEX\\Dados\\\"\r\n"
                          "\r\n"
                          "NOMEBANCO=kvex.fdb\r\n"
                          "NOMEBANCO=outro.fdb\r\n"
                          "; fim do BD\r\n"
                          "\r\n"
                          "[CFG]\r\n"
                          "IMPGOF=EPSON\0TM\r\n"
                          "[SORTEIO]\r\n"
                          "DISPLAY=0";
// sizeof minus 1 drops only the terminating NUL and keeps the one inside the CFG line; building
// from the C string alone would stop at that inner NUL.
const QByteArray kArquivo(kBytes, sizeof kBytes - 1);

// Sections and keys are sometimes given in another case to show that the file keeps its own
// spelling. Values are UTF-8 in this table, and a Windows-1252 file must get them converted. A
// null antes means the case starts with no file.
const CasoEscrita kEscritas[] = {
    {"existing key keeps its spelling and spaces", kArquivo, "bd", "nomser", "hotel",
     QByteArray(kArquivo).replace("NOMSER = servidor", "NOMSER = hotel")},
    {"new key goes after the section's last key", kArquivo, "BD", "DEBUG", "1",
     QByteArray(kArquivo).replace("NOMEBANCO=outro.fdb\r\n", "NOMEBANCO=outro.fdb\r\nDEBUG=1\r\n")},
    {"new section goes at the end, after a line end", kArquivo, "SERV_TCP", "PORTA", "6100",
     kArquivo + "\r\n[SERV_TCP]\r\nPORTA=6100\r\n"},
    {"the last key without a line end", kArquivo, "SORTEIO", "DISPLAY", "1",
     QByteArray(kArquivo).replace("DISPLAY=0", "DISPLAY=1")},
    {"a Windows-1252 value in a Windows-1252 file", kArquivo, "CFG", "IMPGOF", "Recep\xC3\xA7\xC3\xA3o",
     QByteArray(kArquivo).replace(QByteArray("EPSON\0TM", 8), "Recep\xE7\xE3o")},
    {"a UTF-8 file stays UTF-8 with LF line ends", "# utf-8 \xC3\xA9\n[CFG]\nIMPGOF=x\n", "CFG", "IMPGOF",
     "S\xC3\xA3o", "# utf-8 \xC3\xA9\n[CFG]\nIMPGOF=S\xC3\xA3o\n"},
    {"a new file is Windows-1252 with CR LF", QByteArray(), "SORTEIO", "DISPLAY", "1", "[SORTEIO]\r\nDISPLAY=1\r\n"},
};

class IniEscrita : public ::testing::TestWithParam<CasoEscrita> {};
} // namespace

TEST(Ini, ReadsAsTheWindowsCallsDo) {
    PastaTeste pasta;
    const QString ini = pasta.Escrever("KVEX.INI", kArquivo);
    EXPECT_EQ(TIni::ReadStr(ini, "BD", "NOMSER"), "servidor");
    // The quotes around the CAMBD value are dropped when reading.
    EXPECT_EQ(TIni::ReadStr(ini, "BD", "CAMBD"), "C:\\KVEX\\Dados\\") << "quotes are not part of the value";
    EXPECT_EQ(TIni::ReadStr(ini, "BD", "NOMEBANCO"), "kvex.fdb") << "the first of two keys wins";
    // DISPLAY=0 on a last line with no line end still reads as false, over a default of true.
    EXPECT_FALSE(TIni::ReadBool(ini, "SORTEIO", "DISPLAY", true));
    // Reading with write-back leaves a key that is there as it is written.
    TIni::ReadStr(ini, "BD", "CAMBD", {}, true);
    TIni::ReadBool(ini, "SORTEIO", "DISPLAY", false, true);
    // The file is unchanged byte for byte, the NUL and the missing final line end included.
    EXPECT_EQ(Ler(ini), kArquivo);
}

TEST_P(IniEscrita, ChangesOnlyTheKeyWritten) {
    const CasoEscrita& c = GetParam();
    SCOPED_TRACE(c.nome);
    PastaTeste pasta;
    // A null antes leaves no file, so Write must create it.
    const QString ini = c.antes.isNull() ? pasta.Arquivo("KVEX.INI") : pasta.Escrever("KVEX.INI", c.antes);
    ASSERT_TRUE(TIni::Write(ini, c.secao, c.chave, QString::fromUtf8(c.valor)));
    EXPECT_EQ(Ler(ini), c.depois);
    // Reading the value back checks the encoding round trip as well as the bytes.
    EXPECT_EQ(TIni::ReadStr(ini, c.secao, c.chave), QString::fromUtf8(c.valor));
}

// Cases are named by index because nome holds spaces, which gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Ini, IniEscrita, ::testing::ValuesIn(kEscritas),
                         [](const auto& pInfo) { return "caso" + std::to_string(pInfo.index); });

TEST(Ini, AValueTheFilesEncodingCantHoldAndAnUnreadableFileAreRefusedUntouched) {
    PastaTeste pasta;
    const QString ini = pasta.Escrever("KVEX.INI", kArquivo);
    // The value has letters outside Windows-1252, so Write returns false and leaves the file as it
    // was.
    EXPECT_FALSE(TIni::Write(ini, "CFG", "IMPGOF", QString::fromUtf8("Łódź")));
    EXPECT_EQ(Ler(ini), kArquivo);
    // DeleteKey removes both NOMEBANCO lines, not only the first.
    EXPECT_TRUE(TIni::DeleteKey(ini, "bd", "NOMEBANCO"));
    EXPECT_EQ(Ler(ini), QByteArray(kArquivo).replace("NOMEBANCO=kvex.fdb\r\nNOMEBANCO=outro.fdb\r\n", ""));

    // A settings file that can't be read is said to be so and is never replaced.
    ASSERT_TRUE(QDir(pasta.Caminho()).mkdir("ilegivel.ini"));
    const QString ilegivel = pasta.Arquivo("ilegivel.ini");
    EXPECT_FALSE(TIni::Write(ilegivel, "SORTEIO", "DISPLAY", true));
    // Even with write-back on, the default comes back and the directory is not replaced by a file.
    EXPECT_FALSE(TIni::ReadBool(ilegivel, "SORTEIO", "DISPLAY", false, true));
    EXPECT_TRUE(QFileInfo(ilegivel).isDir());
    EXPECT_TRUE(TIni::Problema(ilegivel).contains("não pôde ser lido")) << TIni::Problema(ilegivel).toStdString();
}

TEST(Ini, LinesTheWindowsCallsWouldSkipAreReported) {
    PastaTeste pasta;
    EXPECT_EQ(TIni::Problema(pasta.Arquivo("KVEX.INI")), "") << "a missing file is no problem of the file";
    EXPECT_EQ(TIni::Problema(pasta.Escrever("bom.ini", kArquivo)), "");
    // A key before any section, an unclosed section header and a line with no '=' are each
    // reported with their line number; the valid lines after them are not.
    const QString ruim = pasta.Escrever("ruim.ini", "NOMSER=antes\r\n[BD\r\nCAMBD /dados\r\n[CFG]\r\nIMPGOF=x\r\n");
    const QString problema = TIni::Problema(ruim);
    EXPECT_TRUE(problema.contains("linha 1: NOMSER=antes")) << problema.toStdString();
    EXPECT_TRUE(problema.contains("linha 2: [BD")) << problema.toStdString();
    EXPECT_TRUE(problema.contains("linha 3: CAMBD /dados")) << problema.toStdString();
    EXPECT_FALSE(problema.contains("IMPGOF")) << problema.toStdString();
    // The bad lines are skipped, not fatal, so later sections still read.
    EXPECT_EQ(TIni::ReadStr(ruim, "CFG", "IMPGOF"), "x") << "what is understood still reads";
}

// Settings kept only in the system-wide file: reading the draw settings' display switch
// with its write-back must not make a program-folder file that then hides them.
TEST(Ini, SettingsOnlyInTheSystemFileSurviveTheFirstStart) {
    PastaTeste pasta;
    TCaminho::FixarPrograma(pasta.Arquivo("programa"));
    TCaminho::FixarSistema(pasta.Arquivo("sistema"));
    QDir().mkpath(pasta.Arquivo("programa"));
    QDir().mkpath(pasta.Arquivo("sistema"));
    const QString doSistema = pasta.Escrever("sistema/KVEX.INI", "[BD]\r\nNOMEBANCO=hotel.fdb\r\n");
    // Two starts are run: the second shows that the first left no program-folder file that would
    // take the system file's place.
    for (int partida = 0; partida < 2; ++partida) {
        TDm dm;
        EXPECT_EQ(dm.NomeBanco(), "hotel.fdb");
        EXPECT_EQ(TCaminho::IniKVEX(), doSistema);
        // The missing key is written to the file TCaminho::IniKVEX chose, which is the system one.
        TIni::ReadBool(TCaminho::IniKVEX(), "SORTEIO", "DISPLAY", false, true);
    }
    EXPECT_TRUE(QDir(pasta.Arquivo("programa")).entryList(QDir::Files).isEmpty());
    // The new section is appended with CR LF only once, because on the second start the key
    // already exists and is left alone.
    EXPECT_EQ(Ler(doSistema), "[BD]\r\nNOMEBANCO=hotel.fdb\r\n[SORTEIO]\r\nDISPLAY=0\r\n");
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
}
