// The program shares the hotel's database, which runs for years: no read of the program may
// keep a transaction open, or the server's garbage collection stops for the whole database.
#include "RegistrosTeste.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "records/TCupomSorteio.h"
#include "records/TManipulaImagem.h"
#include "records/TPremio.h"

namespace {
class LeiturasCurtas : public RegistrosTeste {
protected:
    // The oldest transaction still active in the database, seen from a transaction of its
    // own (the monitoring tables are a snapshot taken when a transaction first reads them).
    qint64 MaisAntigaAtiva() {
        return Confirmado("SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE").toLongLong();
    }

    // What a refresh of the main window and of the winners display reads through the
    // default transaction: single values, a record, a photo, a list walked to its end.
    void PassoDeAtualizacao() {
        TCupomSorteio::PegarNome(1);
        Valor("SELECT pre_descricao FROM premio WHERE pre_codigo = 1");
        TPremio premio(1, nullptr);
        premio.Carregar();
        TImagem foto;
        TManipulaImagem::CarregarFotoPessoa(1, foto);
        TQueryEmprestada lista(Dm().GetQuery());
        lista->SQL() << "SELECT pre_codigo FROM premio";
        for (lista->Open(); !lista->Eof(); lista->Next()) {
        }
        lista->Close();
    }
};
} // namespace

TEST_F(LeiturasCurtas, TheOldestActiveTransactionMovesOnAcrossRefreshSteps) {
    InserirPremio(1);
    Executar("INSERT INTO cupomsorteio (cps_codigo, cps_nome) VALUES (1, 'ANA')");
    PassoDeAtualizacao();
    const qint64 primeira = MaisAntigaAtiva();
    for (int passo = 0; passo < 5; ++passo) {
        PassoDeAtualizacao();
        EXPECT_FALSE(Dm().Trans1()->InTransaction()) << "step " << passo;
    }
    EXPECT_GT(MaisAntigaAtiva(), primeira);
}

// A query still being walked keeps its transaction (its rows and pictures are read in it);
// writes on the default transaction stay for their owner to commit or roll back.
TEST_F(LeiturasCurtas, OpenQueriesAndUncommittedWritesKeepTheirTransaction) {
    InserirPremio(1);
    InserirPremio(2);
    {
        TQueryEmprestada aberta(Dm().GetQuery());
        aberta->SQL() << "SELECT pre_codigo FROM premio ORDER BY pre_codigo";
        aberta->Open();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM premio").toInt(), 2);
        EXPECT_TRUE(Dm().Trans1()->InTransaction());
        aberta->Next();
        EXPECT_EQ(aberta->Fields(0).AsInteger(), 2);
    }
    EXPECT_FALSE(Dm().Trans1()->InTransaction());

    {
        TQueryEmprestada escrita(Dm().GetQuery());
        escrita->SQL() << "DELETE FROM premio WHERE pre_codigo = 2";
        escrita->ExecSQL();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM premio").toInt(), 1);
    EXPECT_TRUE(Dm().Trans1()->InTransaction());
    Dm().Trans1()->Rollback();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM premio").toInt(), 2);
    EXPECT_FALSE(Dm().Trans1()->InTransaction());
}
