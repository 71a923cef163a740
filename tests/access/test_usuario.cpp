/*
 * Tests TUsuario's loading, name lookup and login against the usuario table, the hourly value of
 * TSenhaSupervisor, and the active user kept by TCmdUsuario. The fixture freezes TRelogio at
 * kAgora before the database opens and frees it after the database closes. The rows cover a padded
 * name and password, a lower-case password, an empty one and a row that has only its code.
 */
#include "DmTeste.h"

#include "access/ESenhaInvalida.h"
#include "access/TCmdUsuario.h"
#include "access/TSenhaSupervisor.h"
#include "access/TUsuario.h"
#include "db/TDevolveQuery.h"
#include "db/TQuery.h"
#include "util/TRelogio.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

// 15/03 at 14h: the supervisor password of that hour, as support's generator gives it.
const QDateTime kAgora{QDate(2024, 3, 15), QTime(14, 30, 45)};
// Same literal as the first row of the TSenhaSupervisor table below.
const QString kSenhaDas14 = QStringLiteral("FD9CB4");

// A hotel database with the users the hotel product would have left there.
class Usuarios : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(kAgora);
        fDm.emplace();
        // The blanks around name and password show that Carregar trims them and GetNome does not.
        fDm->Executar("INSERT INTO usuario VALUES (7, 3, '  Maria da Silva  ', '  ABC123  ', 12.5, 7.25)");
        fDm->Executar("INSERT INTO usuario VALUES (8, 1, 'JOSE', 'abc', 0, 0)");
        fDm->Executar("INSERT INTO usuario VALUES (10, 1, 'SEM SENHA', '', 0, 0)");
        // Only the code is given, for the cases with NULL columns.
        fDm->Executar("INSERT INTO usuario (usu_codigo) VALUES (11)");
    }
    void TearDown() override {
        // The database is released before the clock, the reverse of SetUp.
        fDm.reset();
        TRelogio::Liberar();
    }

    std::optional<DmTeste> fDm;
};

TEST_F(Usuarios, CarregarSendsItsSevenLinesAndReadsTrimmedFields) {
    // The query is borrowed from Dm(), so its SQL() can still be read after Carregar.
    TQueryEmprestada q(Dm().GetQuery());
    TUsuario u(7);
    u.Carregar(*q);
    // Compared line by line, so spacing inside each SQL line matters.
    EXPECT_EQ(q->SQL(), (QStringList{"SELECT TRIM(usu_nome) \"Nome\"", "     , TRIM(usu_senha) \"Senha\"",
                                     "     , pfl_codigo", "     , usu_desavi", "     , usu_desapz",
                                     "  FROM usuario", "  WHERE usu_codigo = 7"}));
    EXPECT_EQ(u.Codigo(), 7);
    EXPECT_EQ(u.Nome(), "Maria da Silva");
    EXPECT_EQ(u.Senha(), "ABC123");
    EXPECT_EQ(u.PerfilCod(), 3);
    EXPECT_DOUBLE_EQ(u.DesAV(), 12.5);
    EXPECT_DOUBLE_EQ(u.DesAP(), 7.25);
}

TEST_F(Usuarios, CarregarWithoutARowOrWithNullColumnsLeavesEmptyTextsAndZeros) {
    // 99 has no row and 11 has one with NULL columns; both must end with the same empty values.
    for (int codigo : {99, 11}) {
        SCOPED_TRACE(codigo);
        // The non-zero starting values show that Carregar overwrites every field.
        TUsuario u(codigo, 5, "antes", "antes", 1, 2);
        u.Carregar();
        EXPECT_EQ(u.Codigo(), codigo);
        EXPECT_EQ(u.Nome(), "");
        EXPECT_EQ(u.Senha(), "");
        EXPECT_EQ(u.PerfilCod(), 0);
        EXPECT_EQ(u.DesAV(), 0);
        EXPECT_EQ(u.DesAP(), 0);
    }
}

TEST_F(Usuarios, GetNomeSendsItsThreeLinesAndKeepsTheStoredBlanks) {
    TQueryEmprestada q(Dm().GetQuery());
    // GetNome reads usu_nome without TRIM, unlike Carregar.
    EXPECT_EQ(TUsuario::GetNome(*q, 7), "  Maria da Silva  ");
    EXPECT_EQ(q->SQL(), (QStringList{"SELECT usu_nome", "  FROM usuario", "  WHERE usu_codigo = 7"}));
    // The overload without a query serves the cases with no row and with a NULL name.
    EXPECT_EQ(TUsuario::GetNome(99), "");
    EXPECT_EQ(TUsuario::GetNome(11), "");
}

struct CasoLogin {
    const char* nome;
    int codigo;
    QString senha;
    bool aceita;
};

void PrintTo(const CasoLogin& c, std::ostream* os) { *os << c.nome; }

class Login : public Usuarios, public ::testing::WithParamInterface<CasoLogin> {};

TEST_P(Login, AcceptsOnlyTheExactPassword) {
    const CasoLogin& caso = GetParam();
    if (caso.aceita) {
        const std::unique_ptr<TUsuario> u = TUsuario::Login(caso.codigo, caso.senha);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->Codigo(), caso.codigo);
        // Login gives the trimmed stored name.
        EXPECT_EQ(u->Nome(), TUsuario::GetNome(caso.codigo).trimmed());
        return;
    }
    try {
        // A refusal must throw ESenhaInvalida with this text; any other exception escapes and
        // fails the test.
        TUsuario::Login(caso.codigo, caso.senha);
        ADD_FAILURE() << "login accepted";
    } catch (const ESenhaInvalida& e) {
        EXPECT_EQ(e.Mensagem(), "Senha inválida.");
    }
}

// Here only the exact stored text logs in: case, blanks and a prefix all fail. An empty or NULL
// stored password is not matched by an empty typed one, and the hour's value opens no account
// other than code 0.
INSTANTIATE_TEST_SUITE_P(
    Usuario, Login,
    ::testing::Values(CasoLogin{"Right", 7, "ABC123", true},
                      CasoLogin{"OtherCase", 7, "abc123", false},
                      CasoLogin{"LeadingBlank", 7, " ABC123", false},
                      CasoLogin{"TrailingBlank", 7, "ABC123 ", false},
                      CasoLogin{"Prefix", 7, "ABC12", false},
                      CasoLogin{"StoredLowerCase", 8, "abc", true},
                      CasoLogin{"UnknownCode", 99, "ABC123", false},
                      CasoLogin{"UnknownCodeEmptyPassword", 99, "", false},
                      CasoLogin{"BlankStoredPasswordEmptyTyped", 10, "", false},
                      CasoLogin{"NullStoredPasswordEmptyTyped", 11, "", false},
                      CasoLogin{"TheHoursSupervisorPasswordIsNoOtherUsers", 7, kSenhaDas14, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Usuarios, SupervisorLogsInWithTheHoursPasswordWithoutARowForCodeZero) {
    // Code 0 logs in without any row, and the name is left empty.
    const std::unique_ptr<TUsuario> u = TUsuario::Login(0, kSenhaDas14);
    EXPECT_EQ(u->Codigo(), 0);
    EXPECT_EQ(u->Nome(), "");
    EXPECT_THROW(TUsuario::Login(0, kSenhaDas14.toLower()), ESenhaInvalida);
    EXPECT_THROW(TUsuario::Login(0, ""), ESenhaInvalida);
    // One hour later the same value is refused.
    TRelogio::Fixar(kAgora.addSecs(3600));
    EXPECT_THROW(TUsuario::Login(0, kSenhaDas14), ESenhaInvalida) << "the password lasts one hour";
}

TEST_F(Usuarios, ARowForCodeZeroGivesTheSupervisorANameButNotAPassword) {
    // A row for code 0 supplies name and profile, but its own stored password is refused; Senha()
    // then holds the hour's value.
    fDm->Executar("INSERT INTO usuario VALUES (0, 9, 'SUPERVISOR', 'SENHA0', 0, 0)");
    EXPECT_THROW(TUsuario::Login(0, "SENHA0"), ESenhaInvalida);
    const std::unique_ptr<TUsuario> u = TUsuario::Login(0, kSenhaDas14);
    EXPECT_EQ(u->Nome(), "SUPERVISOR");
    EXPECT_EQ(u->PerfilCod(), 9);
    EXPECT_EQ(u->Senha(), kSenhaDas14);
}

// Fixed values: support hands these passwords out from its own copy of the derivation, so
// any change here locks supervisors out.
struct CasoSenhaDia {
    QDateTime momento;
    const char* senha;
};

TEST(TSenhaSupervisor, DependsOnDayMonthAndHourOnly) {
    // The same day, month and hour in another year give the same value; another hour or month
    // changes it.
    const CasoSenhaDia casos[] = {
        {kAgora, "FD9CB4"},
        {{QDate(2024, 3, 15), QTime(14, 0)}, "FD9CB4"},
        {{QDate(2024, 3, 15), QTime(14, 59, 59)}, "FD9CB4"},
        {{QDate(2031, 3, 15), QTime(14, 10)}, "FD9CB4"},
        {{QDate(2024, 3, 15), QTime(15, 0)}, "9B4BBE"},
        {{QDate(2024, 2, 15), QTime(14, 0)}, "52281F"},
        {{QDate(2024, 1, 1), QTime(0, 0)}, "CB2109"},
        {{QDate(2023, 12, 31), QTime(23, 59, 59)}, "131A73"},
    };
    for (const CasoSenhaDia& c : casos)
        EXPECT_EQ(TSenhaSupervisor::Calcular(c.momento), c.senha) << c.momento.toString(Qt::ISODate).toStdString();
    // Atual reads TRelogio, so it matches Calcular at the frozen moment.
    TRelogio::Fixar(kAgora);
    EXPECT_EQ(TSenhaSupervisor::Atual(), "FD9CB4");
    TRelogio::Liberar();
}

// No database is needed here; only the shared instance is reset around each test.
class UsuarioAtivo : public ::testing::Test {
protected:
    void SetUp() override { TCmdUsuario::GetInstance().DesativaUsuario(); }
    void TearDown() override { TCmdUsuario::GetInstance().DesativaUsuario(); }
    TCmdUsuario& cmd = TCmdUsuario::GetInstance();
};

TEST_F(UsuarioAtivo, WithNobodyActiveThereIsNoSupervisorAndNoCode) {
    EXPECT_FALSE(cmd.HaUsuarioAtivo());
    EXPECT_FALSE(cmd.IsSupervisor()) << "no user is no supervisor, although the missing code reads 0";
    EXPECT_EQ(cmd.Usuario(), nullptr);
    // With nobody active, GetUsuarioAtivo throws std::logic_error instead of returning a code.
    EXPECT_THROW(cmd.GetUsuarioAtivo(), std::logic_error);
}

TEST_F(UsuarioAtivo, TheLastUserSetIsTheActiveOneUntilReleased) {
    cmd.SetUsuario(std::make_unique<TUsuario>(7, 3, "Maria", "X"));
    EXPECT_TRUE(cmd.HaUsuarioAtivo());
    EXPECT_EQ(cmd.GetUsuarioAtivo(), 7);
    EXPECT_EQ(cmd.Usuario()->Nome(), "Maria");
    EXPECT_FALSE(cmd.IsSupervisor());

    // SetUsuario also takes a bare code, and code 0 makes the active user the supervisor.
    cmd.SetUsuario(0); // over an active user: the old one is freed, not leaked
    EXPECT_EQ(cmd.GetUsuarioAtivo(), 0);
    EXPECT_TRUE(cmd.IsSupervisor());
    // The shared instance itself is not replaced by SetUsuario.
    EXPECT_EQ(&cmd, &TCmdUsuario::GetInstance());

    cmd.DesativaUsuario();
    EXPECT_FALSE(cmd.HaUsuarioAtivo());
    EXPECT_FALSE(cmd.IsSupervisor());
}

} // namespace
