/*
 * Tests TConfigSorteio, the single draw-settings object loaded from row 1 of cfgsorteio plus the
 * SORTEIO/DISPLAY key of the settings file. Tests seed the row through InserirLinha and read it
 * through GetInstance. TearDown frees the instance so the next test loads it again. Covered cases
 * include column mapping and defaults, and matching the server name against this computer. Others
 * are saving only after a real change, and a failed save that rolls back the default transaction
 * while keeping the typed values.
 */
#include "RegistrosTeste.h"
#include "db/TIni.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"

#include <QDir>
#include <QFile>

namespace {
// This text is what servidor() reports when the stored server is empty.
const QString kNaoDefinido = QStringLiteral("Não definido!");

class Config : public RegistrosTeste {
protected:
    void TearDown() override {
        // Without this, the next test's GetInstance would return the object loaded here.
        TConfigSorteio::LiberarDaMemoria();
        RegistrosTeste::TearDown();
    }
    // Values go in column order. pTempo fills %1 without quotes, so "NULL" becomes an SQL null.
    // pServidor fills %2 inside quotes, and the switch columns receive 2, 1, 0 and NULL.
    void InserirLinha(const QString& pServidor, const char* pTempo) {
        Executar(
            QStringLiteral("INSERT INTO cfgsorteio VALUES (1, 'Passe o cupom', 'Boa sorte', 'Verão', %1, "
                           "'Rita', 'rita@hotel.com', '%2', 2, 'Válido até março', 1, 0, NULL)")
                .arg(pTempo, pServidor));
    }
    QString Ini() const { return fDm->Ini(); }
    // The "ausente" default tells a missing key apart from one written as "0".
    QString Display() { return TIni::ReadStr(Ini(), "SORTEIO", "DISPLAY", "ausente"); }
    // Confirmado reads only committed data, so this shows what a save actually wrote.
    QString Slogan() {
        return Confirmado("SELECT cst_slogan FROM cfgsorteio WHERE cst_codigo = 1").toString();
    }
};
} // namespace

// The interval stored as NULL reads back as 0. A switch holding 2 reads false, 1 reads true, and 0
// or NULL read false. An empty server shows the "Não definido!" text, and loading leaves the
// object unchanged.
TEST_F(Config, LoadsTheRowSwitchesOnlyForOneNullIntervalAsZeroAndWritesTheDisplayKeyBack) {
    InserirLinha("", "NULL");
    // Written back into the settings file that was read (none is made where there is none).
    TIni::Write(Ini(), "BD", "NOMEBANCO", "kvex.fdb");
    TConfigSorteio& c = TConfigSorteio::GetInstance();
    EXPECT_EQ(&c, &TConfigSorteio::GetInstance());
    EXPECT_EQ(c.instrucao(), "Passe o cupom");
    EXPECT_EQ(c.slogan(), "Boa sorte");
    EXPECT_EQ(c.nomePromocao(), QStringLiteral("Verão"));
    EXPECT_EQ(c.tempoAtualiza(), 0);
    EXPECT_EQ(c.nomeResponsavel(), "Rita");
    EXPECT_EQ(c.emailResponsavel(), "rita@hotel.com");
    EXPECT_EQ(c.textoCupom(), QStringLiteral("Válido até março"));
    EXPECT_FALSE(c.ocultarCamposVazios()) << "a switch holding 2";
    EXPECT_TRUE(c.exibirDadosContaCupom());
    EXPECT_FALSE(c.impApenasPrimieroCupom());
    EXPECT_FALSE(c.gerarCupomAcompanhante()) << "NULL";
    EXPECT_FALSE(c.abriDisplay());
    EXPECT_EQ(Display(), "0") << "the default is written back";
    EXPECT_EQ(c.servidor(), kNaoDefinido);
    EXPECT_FALSE(c.IsServidor());
    EXPECT_FALSE(c.Alterado());
}

// With no row every text is empty, and the display switch is read from this computer's settings
// file instead.
TEST_F(Config, WithoutARowEverythingIsEmptyAndTheDisplaySwitchComesFromThisComputer) {
    TIni::Write(Ini(), "SORTEIO", "DISPLAY", true);
    TConfigSorteio& c = TConfigSorteio::GetInstance();
    EXPECT_EQ(c.instrucao(), "");
    EXPECT_EQ(c.tempoAtualiza(), 0);
    EXPECT_EQ(c.servidor(), kNaoDefinido);
    EXPECT_TRUE(c.abriDisplay());
}

TEST_F(Config, TheDrawServerIsTheComputerWithExactlyThatName) {
    const QString nome = TApi::NomeComputador();
    InserirLinha(nome, "600000");
    TConfigSorteio& c = TConfigSorteio::GetInstance();
    EXPECT_TRUE(c.IsServidor());
    // Builds a version of the name that differs only in letter case. When the name has no letters,
    // both versions equal it and the case-check step is skipped.
    const QString outraCaixa = nome.toUpper() != nome ? nome.toUpper() : nome.toLower();
    if (outraCaixa != nome) {
        c.SetServidor(outraCaixa);
        EXPECT_FALSE(c.IsServidor());
    }
    c.SetServidor(nome + "x");
    EXPECT_FALSE(c.IsServidor());
}

TEST_F(Config, SavesOnlyWhenSomethingChangedALetterCaseChangeCounting) {
    InserirLinha("", "60000");
    TConfigSorteio& c = TConfigSorteio::GetInstance();
    // These are the loaded values, so the object stays unchanged. Salvar then returns true without
    // writing, which the other computer's update surviving proves.
    c.SetSlogan("Boa sorte");
    c.SetTempoAtualiza(60000);
    c.SetExibirDadosContaCupom(true);
    EXPECT_FALSE(c.Alterado());
    Executar("UPDATE cfgsorteio SET cst_slogan = 'mudado por outro computador'");
    EXPECT_TRUE(c.Salvar());
    EXPECT_EQ(Slogan(), "mudado por outro computador") << "nothing was written";

    c.SetSlogan("BOA SORTE");
    EXPECT_TRUE(c.Alterado());
    EXPECT_TRUE(c.Salvar());
    EXPECT_EQ(Slogan(), "BOA SORTE");
}

TEST_F(Config, ASaveWritesEveryColumnTheDisplayKeyAndCommits) {
    InserirLinha("", "NULL");
    TConfigSorteio& c = TConfigSorteio::GetInstance();
    // 5 * 60000 gives 300000, which is the middle part of the expected concatenation.
    c.SetTempoAtualiza(5 * 60000);
    c.SetAbriDisplay(true);
    c.SetGerarCupomAcompanhante(true);
    c.SetOcultarCamposVazios(false);
    c.SetInstrucao("  Deposite na urna  ");
    EXPECT_TRUE(c.Salvar());
    // The switches read 0101: hide-empty false, show-account from the row's 1, print-first from
    // the row's 0, and companion coupon true. The instruction comes back without its surrounding
    // spaces.
    EXPECT_EQ(Confirmado("SELECT cst_instrucao || '|' || cst_tmpatuasorteio || '|' || cst_servidor || '|' || "
                         "cst_ocultarcamposvazios || cst_exibirdadoscontacupom || cst_impapenaspricupom || "
                         "cst_gerarcupomacompanhante FROM cfgsorteio")
                  .toString(),
              QStringLiteral("Deposite na urna|300000|Não definido!|0101"));
    EXPECT_EQ(Display(), "1");
    EXPECT_TRUE(c.Alterado()) << "stays changed, so a later save writes again";

    // Freeing and reloading shows the interval and the display switch came from storage, not from
    // memory.
    TConfigSorteio::LiberarDaMemoria();
    TConfigSorteio& nova = TConfigSorteio::GetInstance();
    EXPECT_EQ(nova.tempoAtualiza(), 300000);
    EXPECT_TRUE(nova.abriDisplay());
}

// A failed save must not look like a saved one: the caller is told, the database and the
// settings file are as before, and the typed values are still there to try again.
TEST_F(Config, AFailedSaveRollsBackAndSaysSo) {
    // Three ways to fail. A 61-character promotion name is expected to be rejected, the table is
    // dropped, or the settings file is replaced by a directory so it cannot be written.
    enum Falha { ValorLongo, TabelaApagada, IniBloqueado };
    for (const Falha f : {ValorLongo, TabelaApagada, IniBloqueado}) {
        SCOPED_TRACE(int(f));
        // Each round starts on a new connection with a fresh row and the display key set to "0".
        fDm.reset();
        fDm.emplace();
        InserirLinha("", "NULL");
        TIni::Write(Ini(), "SORTEIO", "DISPLAY", false);
        TConfigSorteio c;
        // A loaded table cannot be dropped while its statement is prepared.
        if (f != TabelaApagada)
            c.Carregar();
        c.SetSlogan("Nova");
        c.SetAbriDisplay(true);
        if (f == ValorLongo)
            c.SetNomePromocao(QString(61, u'x'));
        else if (f == TabelaApagada)
            Executar("DROP TABLE cfgsorteio");
        else
            ASSERT_TRUE(QFile::remove(Ini()) && QDir().mkdir(Ini()));
        // Apartment 1 is committed. Apartment 2 is left pending on the default transaction, so a
        // count of 1 afterwards shows the failed save rolled it back.
        Executar("INSERT INTO apto (apt_codigo) VALUES (1)");
        std::unique_ptr<TQuery> pendente(Dm().GetQuery());
        pendente->SQL() = QStringList{"INSERT INTO apto (apt_codigo) VALUES (2)"};
        pendente->ExecSQL();

        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(c.slogan(), "Nova");
        EXPECT_TRUE(c.abriDisplay());
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM apto").toInt(), 1) << "the default transaction was rolled back";
        // With the table gone there is no slogan to read, and with the file turned into a
        // directory there is no key.
        if (f != TabelaApagada) {
            EXPECT_EQ(Slogan(), "Boa sorte");
        }
        if (f != IniBloqueado) {
            EXPECT_EQ(Display(), "0");
        }
    }
}
