#include "PastaTeste.h"
#include "db/TCaminho.h"

#include <gtest/gtest.h>

// Where the database lives when KVEX.INI names no folder: never inside the program's
// folder (a build folder is deleted at will), the system folder for the installed program,
// the user's data folder otherwise.
TEST(Caminho, DefaultDataFolderFollowsWhereTheProgramRuns) {
    PastaTeste xdg;
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg.Caminho().toUtf8());
    struct Caso {
        QString programa;
        QString esperado;
    };
    const Caso casos[] = {
        {"/usr/bin", "/var/lib/sorteio-kvex/"},
        {"/usr/lib/sorteio-kvex", "/var/lib/sorteio-kvex/"},
        {"/work/kvex/build/bin", xdg.Caminho() + "/sorteio-kvex/"},
        {"/home/recepcao/sorteio", xdg.Caminho() + "/sorteio-kvex/"},
    };
    for (const Caso& c : casos) {
        TCaminho::FixarPrograma(c.programa);
        EXPECT_EQ(TCaminho::Dados(), c.esperado) << c.programa.toStdString();
    }
    TCaminho::FixarPrograma({});
    qputenv("XDG_DATA_HOME", antes);
}
