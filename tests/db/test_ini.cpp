#include "PastaTeste.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TIni.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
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
    EXPECT_FALSE(TIni::ReadBool(ini, "SORTEIO", "DISPLAY", false, true));
    EXPECT_TRUE(TIni::ValueExists(ini, "SORTEIO", "DISPLAY"));
    EXPECT_TRUE(TIni::Write(ini, "SORTEIO", "DISPLAY", true));
    EXPECT_TRUE(TIni::ReadBool(ini, "SORTEIO", "DISPLAY"));
    EXPECT_TRUE(TIni::Write(ini, "SERV_TCP", "PORTA", 6100));
    EXPECT_EQ(TIni::ReadInt(ini, "SERV_TCP", "PORTA", 6022), 6100);
    EXPECT_TRUE(TIni::DeleteKey(ini, "CFG", "IMPGOF"));
    EXPECT_FALSE(TIni::ValueExists(ini, "CFG", "IMPGOF"));
    const QByteArray bytes = Ler(ini);
    EXPECT_TRUE(bytes.contains("DISPLAY=1\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\n\n")) << "every line ends in CR LF";
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains("recepção"));
}

TEST(Ini, BadNumbersAndMissingFilesGiveTheDefaults) {
    PastaTeste pasta;
    const QString ini = pasta.Escrever("kvex.ini", "[SERV_TCP]\r\nPORTA=abc\r\n[BD]\r\nDEBUG=2\r\n");
    EXPECT_EQ(TIni::ReadInt(ini, "SERV_TCP", "PORTA", 6022), 6022);
    EXPECT_TRUE(TIni::ReadBool(ini, "BD", "DEBUG")) << "any non-zero number is true";
    const QString ausente = pasta.Arquivo("nada/KVEX.INI");
    EXPECT_EQ(TIni::ReadStr(ausente, "BD", "NOMEBANCO", "kvex.fdb"), "kvex.fdb");
    EXPECT_FALSE(TIni::Write(ausente, "BD", "DEBUG", true)) << "an unwritable file reports failure";
}

TEST(Ini, ReadsFilesWrittenInWindows1252) {
    PastaTeste pasta;
    const QString ini = pasta.Escrever("KVEX.INI", "[CFG]\r\nIMPGOF=Impressora Recep\xe7\xe3o\r\n");
    EXPECT_EQ(TIni::ReadStr(ini, "CFG", "IMPGOF"), QStringLiteral("Impressora Recepção"));
}

TEST(Ini, DataModuleAndOtherReadersFindTheSameFileWhateverItsCase) {
    PastaTeste pasta;
    TCaminho::FixarPrograma(pasta.Caminho());
    TCaminho::FixarSistema(pasta.Arquivo("sistema"));
    const QString ini = pasta.Escrever("Kvex.Ini", "[BD]\r\nNOMEBANCO=hotel.fdb\r\n");
    {
        TDm dm;
        EXPECT_EQ(dm.GetArquivoIni(), ini);
        EXPECT_EQ(TCaminho::IniKVEX(), ini);
        EXPECT_EQ(dm.NomeBanco(), "hotel.fdb");
    }
    TIni::Write(TCaminho::IniKVEX(), "SORTEIO", "DISPLAY", true);
    EXPECT_EQ(QDir(pasta.Caminho()).entryList(QDir::Files), QStringList{"Kvex.Ini"}) << "the write went back to the file read";
    QFile::remove(ini);
    QDir().mkpath(pasta.Arquivo("sistema"));
    const QString doSistema = pasta.Escrever("sistema/KVEX.INI", "[BD]\r\nNOMEBANCO=sistema.fdb\r\n");
    TDm dm;
    EXPECT_EQ(dm.GetArquivoIni(), doSistema);
    EXPECT_EQ(dm.NomeBanco(), "sistema.fdb");
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
}
