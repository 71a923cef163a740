/*
 * Tests the record behaviour shared by TBase2 subclasses, plus the ownership rules of
 * TGenericList. A parameter table runs the same load and delete checks against coupons, prizes and
 * draws. Each case supplies a factory and the SELECT and key-condition text the record is expected
 * to build. Other tests cover loading on a caller's query with its own condition, and which
 * transaction a record writes in. They also check how the changed flag follows SetCodigo, and
 * whether a list frees the items it holds.
 */
#include "RegistrosTeste.h"
#include "records/TCupomSorteio.h"
#include "records/TGenericList.h"
#include "records/TPremio.h"
#include "records/TSorteio.h"

#include <functional>

namespace {
// criar builds the record for a key with no query of its own. select and condicao are the expected
// SQL lines, with condicao ending just before the key value.
struct CasoRegistro {
    const char* nome;
    std::function<std::unique_ptr<TBase2>(int pCodigo)> criar;
    const char* select;
    const char* condicao;
};

// googletest prints a parameter with this overload, so failures show the case name instead of raw
// bytes.
void PrintTo(const CasoRegistro& c, std::ostream* os) { *os << c.nome; }

const CasoRegistro kRegistros[] = {
    {"cupom", [](int c) { return std::make_unique<TCupomSorteio>(c, nullptr); }, "SELECT * FROM cupomsorteio",
     "WHERE cps_codigo = "},
    {"premio", [](int c) { return std::make_unique<TPremio>(c, nullptr); }, "SELECT * FROM premio",
     "WHERE pre_codigo = "},
    {"sorteio", [](int c) { return std::make_unique<TSorteio>(c, nullptr); }, "SELECT * FROM sorteio",
     "WHERE sor_codigo = "},
};

class Registro : public RegistrosTeste, public ::testing::WithParamInterface<CasoRegistro> {};
} // namespace

// A record built with key 77 starts as new. Carregar writes two lines, the SELECT and the
// condition with 77. When no row is found, the query is closed, the record stops being new, and
// the key drops to 0, so Condicao ends in "= 0".
TEST_P(Registro, LoadsWithTwoLinesAndAMissingKeyGivesAnEmptyRecordNoLongerNew) {
    const CasoRegistro& caso = GetParam();
    auto r = caso.criar(77);
    EXPECT_TRUE(r->Novo());
    r->Carregar();
    EXPECT_EQ(r->Qry()->SQL(), (QStringList{caso.select, QString(caso.condicao) + "77"}));
    EXPECT_FALSE(r->Qry()->Active());
    EXPECT_FALSE(r->Novo());
    EXPECT_EQ(r->Condicao(), QString(caso.condicao) + "0") << "the key reads as 0 after loading nothing";
}

TEST_P(Registro, DeletesWithOneLineAndKeyZeroDeletesNothing) {
    const CasoRegistro& caso = GetParam();
    InserirPremio(5);
    Executar("INSERT INTO cupomsorteio (cps_codigo) VALUES (5)");
    Executar("INSERT INTO sorteio (sor_codigo, pre_codigo) VALUES (5, 5)");
    // mid(14) drops the 14 characters of "SELECT * FROM ", so "SELECT * FROM premio" gives
    // "premio".
    const QString tabela = QString(caso.select).mid(14);
    auto zero = caso.criar(0);
    // Key 0 still issues a DELETE, but it matches no row, so each table keeps its one seeded row
    // and Excluido stays false.
    zero->Excluir();
    EXPECT_EQ(zero->Qry()->SQL(), QStringList{"DELETE FROM " + tabela + " " + caso.condicao + "0"});
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM " + tabela).toInt(), 1);
    EXPECT_FALSE(zero->Excluido());

    // The zero-key record had no query, so it ran on the default transaction. Rolling back ends
    // that transaction before the real delete.
    Dm().Trans1()->Rollback();
    // Removes the draw row that refers to prize 5 before each case deletes key 5. In the sorteio
    // case the count is therefore already 0.
    Executar("DELETE FROM sorteio");
    auto cinco = caso.criar(5);
    cinco->Excluir();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM " + tabela).toInt(), 0);
}

// The generator names each instance after its case, for example a suffix of "premio".
INSTANTIATE_TEST_SUITE_P(Records, Registro, ::testing::ValuesIn(kRegistros),
                         [](const auto& info) { return std::string(info.param.nome); });

class Base2 : public RegistrosTeste {};

TEST_F(Base2, LoadsOnAnotherQueryWithAnotherConditionAndCanLeaveItOpen) {
    InserirPremio(3);
    TPremio p;
    std::unique_ptr<TQuery> outra(Dm().GetQuery());
    // The false argument leaves the query open after the load, so the found row and the SQL lines
    // can still be read.
    p.Carregar(outra.get(), "WHERE pre_descricao = 'TV'", false);
    EXPECT_EQ(p.codigo(), 3);
    EXPECT_TRUE(outra->Active());
    EXPECT_EQ(outra->SQL(), (QStringList{"SELECT * FROM premio", "WHERE pre_descricao = 'TV'"}));
}

// The record's own query runs in the caller's transaction, so the caller's commit or roll
// back decides what the record wrote; the caller's query itself is left alone.
TEST_F(Base2, ARecordBuiltOnACallersQueryFollowsThatTransaction) {
    // Runs twice: the first pass commits "Bicicleta" and the second rolls back "Patinete", so each
    // count checks only its own row.
    for (const bool confirmar : {true, false}) {
        const QString descricao = confirmar ? "Bicicleta" : "Patinete";
        const QString contar = "SELECT COUNT(*) FROM premio WHERE pre_descricao = '" + descricao + "'";
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> doChamador(Dm().GetQuery(t.get()));
        doChamador->SQL() = QStringList{"SELECT 1 FROM rdb$database"};
        {
            TPremio p(0, descricao, 9, doChamador.get());
            p.Incluir();
            // The record makes its own query rather than reusing the caller's, but binds it to the
            // caller's transaction t.
            EXPECT_NE(p.Qry(), doChamador.get());
            EXPECT_EQ(p.Qry()->Transaction(), t.get());
            EXPECT_EQ(Confirmado(contar).toInt(), 0) << "not committed yet";
        }
        EXPECT_EQ(doChamador->SQL(), QStringList{"SELECT 1 FROM rdb$database"});
        confirmar ? t->Commit() : t->Rollback();
        EXPECT_EQ(Confirmado(contar).toInt(), confirmar ? 1 : 0);
    }
}

// With a null query, the record writes through the default transaction Trans1. Rolling that back
// leaves no committed prize rows.
TEST_F(Base2, WithoutAQueryTheRecordWorksInTheDefaultTransaction) {
    TPremio p(0, "Rádio", 1, nullptr);
    p.Incluir();
    EXPECT_EQ(p.Qry()->Transaction(), Dm().Trans1());
    EXPECT_FALSE(p.Novo());
    Dm().Trans1()->Rollback();
    EXPECT_EQ(Confirmado("SELECT COUNT(*) FROM premio").toInt(), 0);
}

// Only a different value sets the flag. Going 0 to 4 and back to 0 keeps it set, and only Limpar
// clears it, along with resetting the key to 0 and marking the record new again.
TEST_F(Base2, SettingTheSameCodeKeepsTheRecordUnchangedAndADifferentOneSticks) {
    TPremio p;
    EXPECT_FALSE(p.Alterado());
    p.SetCodigo(0);
    EXPECT_FALSE(p.Alterado());
    p.SetCodigo(4);
    EXPECT_TRUE(p.Alterado());
    p.SetCodigo(4);
    p.SetCodigo(0);
    EXPECT_TRUE(p.Alterado());
    p.Limpar();
    EXPECT_FALSE(p.Alterado());
    EXPECT_TRUE(p.Novo());
    EXPECT_EQ(p.codigo(), 0);
}

namespace {
// Counts live instances through a shared counter, so the test can see which list destroys what it
// holds.
struct Contado {
    explicit Contado(int& pVivos) : vivos(pVivos) { ++vivos; }
    ~Contado() { --vivos; }
    int& vivos;
};
} // namespace

// A default list owns its items: deleting one of four leaves 3 alive, Clear frees the rest, and
// the destructor frees the re-added item.
TEST(GenericList, APlainListFreesOnDeleteClearAndDestructionAKeepingListFreesNothing) {
    int vivos = 0;
    {
        TGenericList<Contado> dona;
        for (int i = 0; i < 4; ++i)
            dona.Add(std::make_unique<Contado>(vivos));
        dona.Delete(1);
        EXPECT_EQ(vivos, 3);
        EXPECT_EQ(dona.Count(), 3);
        dona.Clear();
        EXPECT_EQ(vivos, 0);
        dona.Add(std::make_unique<Contado>(vivos));
    }
    EXPECT_EQ(vivos, 0);

    std::vector<std::unique_ptr<Contado>> donos;
    for (int i = 0; i < 3; ++i)
        donos.push_back(std::make_unique<Contado>(vivos));
    {
        // Built with true, the list only holds the pointers. Delete(0) shifts donos[1] to index 0,
        // and nothing is freed, so all 3 stay alive.
        TGenericList<Contado> alheia(true);
        for (auto& d : donos)
            alheia.Add(d.get());
        alheia.Delete(0);
        EXPECT_EQ(alheia.Count(), 2);
        EXPECT_EQ(alheia[0], donos[1].get());
        alheia.Clear();
        alheia.Add(donos[2].get());
    }
    EXPECT_EQ(vivos, 3);
}
