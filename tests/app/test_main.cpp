/*
 * Checks the main window against a small seeded database and a clock fixed at noon on 10 June:
 * what its panels show, what its timer step does, the database status line, and what showing and
 * closing it do. The window is built lazily through Janela() and driven by calling
 * CarregarInfoTela and Timer1Timer directly or by sending it show and close events, so no login is
 * needed. Labels and the run button are found by object name, and every message the window issues
 * is read back from fMsgs.Pedidos(). TornarServidor writes this computer's name into the settings
 * and drops the cached configuration, so the next step reads it as the draw server.
 */
#include "DmTeste.h"
#include "access/TCmdUsuario.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFMain.h"
#include "db/TConexao.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"
#include "util/TRelogio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {
const QDate kHoje(2025, 6, 10);

// The main window over a small hotel, on 10 June: a draw run on 9 June won by coupon 1 and
// a draw of today still to be run. Nothing is shown on screen: the tests drive the
// window's steps directly, so no login window comes up.
class Principal : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
        fDm.emplace();
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR PARA DOIS')");
        // The guest stay and its two coupons give draw 1 a winner name to show, ANA SOUZA.
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) "
                 "VALUES (1, 1, 1, '06/07/2025', '06/12/2025')");
        for (int c = 1; c <= 2; ++c)
            Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, cps_nome) "
                             "VALUES (%1, '06/08/2025', 1, 1, 1, 'ANA SOUZA')")
                         .arg(c));
        Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, cps_codgan, "
                 "sor_status, sor_automatico) VALUES (1, '2025-06-09 20:00:00', 6, 2025, 1, 1, 1, 1, 1)");
        Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, "
                 "sor_status, sor_automatico) VALUES (2, '2025-06-10 23:59:59', 6, 2025, 1, 1, 0, 1)");
        // An interval of 0 and a server name that is not this computer are the defaults; single
        // tests change both.
        Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel, cst_tmpatuasorteio, "
                 "cst_servidor) VALUES (1, 'Gerência', '', 0, 'OUTRO-COMPUTADOR')");
        TCmdUsuario::GetInstance().SetUsuario(1);
    }
    void TearDown() override {
        // The window goes first because it still uses the database that is destroyed below; the
        // tray hook is cleared so no later test inherits it.
        fMain.reset();
        TFMain::SetBandejaDisponivel(nullptr);
        TCmdUsuario::GetInstance().DesativaUsuario();
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }
    void Executar(const QString& pSql) { fDm->Executar(pSql); }
    // Builds the window on first use, so a test can change the data or the configuration before
    // the window reads it.
    TFMain& Janela() {
        if (!fMain)
            fMain.emplace(fFront);
        return *fMain;
    }
    QString Texto(const char* pNome) { return Janela().findChild<QLabel*>(pNome)->text(); }
    QPushButton* Realizar() { return Janela().findChild<QPushButton*>("btnRalizarSorteios"); }
    void TornarServidor() {
        // The cached configuration is dropped right after the update, or the window would keep
        // reading the old server name.
        Executar("UPDATE cfgsorteio SET cst_servidor = '" + TApi::NomeComputador() + "'");
        TConfigSorteio::LiberarDaMemoria();
    }

    std::optional<DmTeste> fDm;
    TCtrlFrontSorteio fFront;
    std::optional<TFMain> fMain;
    TRespondedorRoteiro fMsgs;
};
} // namespace

TEST_F(Principal, PanelsShowTheLastAndTheNextDrawAndTodaysButton) {
    Janela().CarregarInfoTela();
    EXPECT_EQ(Texto("lblUSDataNome"), "09/06/2025");
    EXPECT_EQ(Texto("lblUSTipoNome"), "Mensal");
    EXPECT_EQ(Texto("lblUSPremioNome"), "JANTAR PARA DOIS");
    EXPECT_EQ(Texto("lblUSGanhadorNome"), "ANA SOUZA");
    EXPECT_EQ(Texto("lblPSDataNome"), "10/06/2025");
    EXPECT_EQ(Texto("lblPSPremioNome"), "JANTAR PARA DOIS");
    EXPECT_FALSE(Realizar()->isHidden()) << "a draw stored at 23:59:59 today is today's draw";

    // Draw 2 is taken out of the pending state, so there is no next draw left to show.
    Executar("UPDATE sorteio SET sor_status = 2 WHERE sor_codigo = 2");
    Janela().CarregarInfoTela();
    EXPECT_EQ(Texto("lblPSDataNome"), "");
    EXPECT_FALSE(Realizar()->isHidden()) << "without a next draw the button keeps its state";
}

TEST_F(Principal, ARunDrawWithoutWinnerShowsTheNoWinnerText) {
    Executar("UPDATE sorteio SET cps_codgan = NULL WHERE sor_codigo = 1");
    Janela().CarregarInfoTela();
    EXPECT_EQ(Texto("lblUSGanhadorNome"), QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS"));
}

TEST_F(Principal, OnlyTheDrawServerRunsDueAutomaticDraws) {
    // With a notification address set, the same step is run twice: first on a computer that is not
    // the draw server, which leaves draw 2 pending (status 0), then on the draw server, which runs
    // it (status 1).
    Executar("UPDATE cfgsorteio SET cst_emailResponsavel = 'gerencia@hotel.com'");
    TConfigSorteio::LiberarDaMemoria();
    Janela().Timer1Timer();
    EXPECT_EQ(Dm().GetCod("SELECT sor_status FROM sorteio WHERE sor_codigo = 2").toInt(), 0);
    TornarServidor();
    Janela().Timer1Timer();
    EXPECT_EQ(Dm().GetCod("SELECT sor_status FROM sorteio WHERE sor_codigo = 2").toInt(), 1);
    EXPECT_EQ(Texto("lblUSDataNome"), "10/06/2025") << "the panels follow the draw just run";
}

TEST_F(Principal, AFailedRefreshIsToldAndTheTimerGoesOn) {
    TornarServidor();
    // An invalid value for LIMITE_PERIODO_CORTESIA makes the refresh fail; the step must report it
    // in exactly one message and leave the timer running.
    Executar("INSERT INTO configuracaovalor (con_nome, con_valor) VALUES ('LIMITE_PERIODO_CORTESIA', 'meio-dia')");
    Janela().Timer1()->start();
    EXPECT_NO_THROW(Janela().Timer1Timer()) << "nothing may leave the timer's handler";
    EXPECT_TRUE(Janela().Timer1()->isActive());
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto, QStringLiteral("'meio-dia' não é um horário válido"));
}

// The caption stays the window's own; the database in use is on the status line, and
// the fallback database is named as such.
TEST_F(Principal, TheStatusLineNamesTheDatabaseInUseAndTheFallback) {
    const QString pasta = fDm->Pasta();
    const auto linha = [&] { return Janela().findChild<QLabel*>("lblBanco"); };
    Janela().CarregarInfoTela();
    EXPECT_EQ(Janela().windowTitle(), QStringLiteral("Sorteio"));
    // The expected line is built from the test folder, so it depends on where DmTeste places
    // kvex.fdb.
    EXPECT_EQ(linha()->text(), QStringLiteral("Banco de dados: ") + pasta + QStringLiteral("/kvex.fdb neste computador"));

    Dm().BD()->Close();
    // The connection is closed before the rename; with kvex.fdb gone, reconnecting can only open
    // qorl.gdb, and the tooltip must say so.
    ASSERT_TRUE(QFile::rename(pasta + "/kvex.fdb", pasta + "/qorl.gdb"));
    ASSERT_TRUE(Dm().ConectarBancoKVEX());
    Janela().CarregarInfoTela();
    EXPECT_EQ(Janela().windowTitle(), QStringLiteral("Sorteio"));
    EXPECT_TRUE(linha()->toolTip().contains(QStringLiteral("qorl.gdb"))) << linha()->toolTip().toStdString();
    EXPECT_TRUE(linha()->toolTip().contains(QStringLiteral("banco reserva: kvex.fdb não disponível")))
        << linha()->toolTip().toStdString();
    const QFontMetrics metrica = linha()->fontMetrics();
    // The long path in the fallback case must be shortened to fit the label's contents width.
    EXPECT_LE(metrica.horizontalAdvance(linha()->text()), linha()->contentsRect().width()) << "shortened, never cut";
}

TEST_F(Principal, ShowingStartsTheTimerWithTheSettingsIntervalOrTenMinutes) {
    QShowEvent mostrar;
    // The show event is sent directly, so the timer starts without the window being shown; with an
    // interval of 0 in the settings it must fall back to 600000 ms.
    QApplication::sendEvent(&Janela(), &mostrar);
    EXPECT_TRUE(Janela().Timer1()->isActive());
    EXPECT_EQ(Janela().Timer1()->interval(), 600000) << "an unset interval must not refresh without pause";
    Executar("UPDATE cfgsorteio SET cst_tmpatuasorteio = 120000");
    // The cached configuration is dropped, so the second show event reads the new 120000 ms
    // interval.
    TConfigSorteio::LiberarDaMemoria();
    QApplication::sendEvent(&Janela(), &mostrar);
    EXPECT_EQ(Janela().Timer1()->interval(), 120000);
}

TEST_F(Principal, ClosingEndsTheProgramExceptOnTheDrawServer) {
    QCloseEvent fechar;
    // On a computer that is not the draw server the close is accepted with no message.
    QApplication::sendEvent(&Janela(), &fechar);
    EXPECT_TRUE(fechar.isAccepted());
    EXPECT_TRUE(fMsgs.Pedidos().isEmpty());

    TornarServidor();
    // On the draw server with a tray available, the close is refused, exactly one message says
    // where the program went, and the active user is logged off.
    TFMain::SetBandejaDisponivel([] { return true; });
    QCloseEvent noServidor;
    QApplication::sendEvent(&Janela(), &noServidor);
    EXPECT_FALSE(noServidor.isAccepted());
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto, QStringLiteral("O sorteio será minimizado ao lado do relógio do Windows."));
    EXPECT_FALSE(TCmdUsuario::GetInstance().HaUsuarioAtivo()) << "the desk user is logged off";
}
