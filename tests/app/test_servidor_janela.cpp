#include "DmTeste.h"
#include "ServidorSMTPTeste.h"
#include "access/TCmdUsuario.h"
#include "forms/TOperadorSorteio.h"
#include "access/TFSenha.h"
#include "access/TSenhaSupervisor.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFMain.h"
#include "commands/TAvisosPendentes.h"
#include "commands/TEnvioAvisos.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"
#include "util/TRelogio.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {
const QDate kHoje(2025, 6, 10);
constexpr int kAindaRodando = 42;
constexpr int kSemResposta = -1;

// Real message boxes for one scope: closing one is what used to end the program.
struct CaixasReais {
    IRespondedorMsgs* antes = TMsgs::Respondedor();
    CaixasReais() { TMsgs::SetRespondedor(nullptr); }
    ~CaixasReais() { TMsgs::SetRespondedor(antes); }
};

// Runs the application's own event loop, as the program does, and plays the user of every
// modal window that comes up (pUsuario). Returns the loop's exit code: whoever ends the
// loop decides it; a loop nobody ends stops after a long while with kSemResposta.
int RodarPrograma(const std::function<void()>& pInicio, const std::function<void(QWidget&)>& pUsuario) {
    QTimer usuario;
    usuario.setInterval(2);
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            pUsuario(*modal);
    });
    usuario.start();
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(kSemResposta); });
    guarda.start(30000);
    QObject contexto; // what is still queued when the loop ends goes with it
    QTimer::singleShot(0, &contexto, pInicio);
    return QCoreApplication::exec();
}

// Turns the event loop until pPronto holds (or a long while passed); true when it holds.
bool Esperar(const std::function<bool()>& pPronto) {
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        if (pPronto())
            QCoreApplication::exit(kAindaRodando);
    });
    return RodarPrograma([&] { olhar.start(2); }, [](QWidget&) {}) == kAindaRodando;
}

// The main window of the draw server (this computer) over a small hotel on 10 June at
// noon: two coupons, a prize, the responsible person, user 1 (password "abc"), and
// today's automatic draw still to be run. The notices go through the program's sender.
class ServidorJanela : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
        QGuiApplication::setQuitOnLastWindowClosed(true); // as every program starts
        fDm.emplace();
        Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR PARA DOIS')");
        Executar("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) "
                 "VALUES (1, 1, 1, '06/07/2025', '06/12/2025')");
        for (int c = 1; c <= 2; ++c)
            Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, pes_codigo, cps_nome) "
                             "VALUES (%1, '06/08/2025', 1, 1, 1, 'ANA SOUZA')")
                         .arg(c));
        Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, "
                 "sor_status, sor_automatico) VALUES (2, '2025-06-10 23:59:59', 6, 2025, 1, 1, 0, 1)");
        fDestino = QString("gerencia-%1@hotel.com").arg(QDateTime::currentMSecsSinceEpoch());
        Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel, cst_tmpatuasorteio, "
                 "cst_servidor) VALUES (1, 'Gerência', '" + fDestino + "', 0, '" + TApi::NomeComputador() + "')");
        Executar("INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel')");
        Executar("INSERT INTO usuario (usu_codigo, usu_nome, usu_senha) VALUES (1, 'ANA', 'abc')");
        TCmdUsuario::GetInstance().SetUsuario(1);
        fEnvio.emplace();
    }
    void TearDown() override {
        fMain.reset();
        fEnvio.reset();
        TFMain::SetBandejaDisponivel(nullptr);
        QGuiApplication::setQuitOnLastWindowClosed(true);
        TCmdUsuario::GetInstance().DesativaUsuario();
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }
    void Executar(const QString& pSql) { fDm->Executar(pSql); }
    TFMain& Janela() {
        if (!fMain)
            fMain.emplace(fFront);
        return *fMain;
    }
    void UsarSmtp(int pPorta) {
        Executar("UPDATE OR INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_portasmtp, cfg_smtpssl, cfg_emailremetente) "
                 "VALUES (1, '127.0.0.1', " + QString::number(pPorta) + ", 0, 'sorteio@hotel.com') MATCHING (cfg_codigo)");
    }
    int Status(int pSorteio) {
        const int s = Dm().GetCod(QString("SELECT sor_status FROM sorteio WHERE sor_codigo = %1").arg(pSorteio)).toInt();
        if (Dm().Trans1()->InTransaction())
            Dm().Trans1()->Commit();
        return s;
    }
    QString Indicador() { return Janela().findChild<QLabel*>("lblAvisoPendente")->text(); }
    QAction* ItemBandeja(const QString& pTexto) {
        for (QAction* a : Janela().TrayIcon1()->contextMenu()->actions())
            if (a->text() == pTexto)
                return a;
        return nullptr;
    }
    // Plays the desk user: logs in as user 1 when asked, reads and closes message boxes.
    std::function<void(QWidget&)> Usuario(QStringList& pCaixas, bool* pPediuLogin = nullptr) {
        return [&pCaixas, pPediuLogin](QWidget& pModal) {
            if (auto* senha = qobject_cast<TFSenha*>(&pModal)) {
                if (pPediuLogin)
                    *pPediuLogin = true;
                senha->ValidarEntrada(1, QStringLiteral("abc"));
                senha->done(QDialog::Accepted);
            } else if (auto* caixa = qobject_cast<QMessageBox*>(&pModal)) {
                pCaixas << caixa->text();
                caixa->done(QMessageBox::Ok);
            }
        };
    }
    // pPasso on the event loop, then the loop turns until the refresh timer (running fast)
    // fired three times more. kAindaRodando when it did: the program was still running.
    int RodarETiquetar(const std::function<void()>& pPasso, QStringList& pCaixas, bool* pPediuLogin = nullptr) {
        CaixasReais reais;
        bool feito = false;
        int tiques = 0;
        const auto contar = QObject::connect(Janela().Timer1(), &QTimer::timeout, [&] {
            if (feito && ++tiques == 3)
                QCoreApplication::exit(kAindaRodando);
        });
        const int r = RodarPrograma(
            [&] {
                pPasso();
                feito = true;
                // After the step: showing the window sets the settings' interval.
                Janela().Timer1()->setInterval(5);
                Janela().Timer1()->start();
            },
            Usuario(pCaixas, pPediuLogin));
        QObject::disconnect(contar);
        return r;
    }
    // Shown, and logged in at its first activation, as at the start of the day.
    void Mostrar() {
        QStringList caixas;
        bool pediuLogin = false;
        ASSERT_EQ(RodarETiquetar([&] { Janela().show(); }, caixas, &pediuLogin), kAindaRodando);
        ASSERT_TRUE(pediuLogin);
        ASSERT_TRUE(TCmdUsuario::GetInstance().HaUsuarioAtivo());
    }
    int FecharERodar(QStringList& pCaixas) {
        return RodarETiquetar([&] { Janela().close(); }, pCaixas);
    }

    std::optional<DmTeste> fDm;
    std::optional<TEnvioAvisos> fEnvio;
    TCtrlFrontSorteio fFront;
    std::optional<TFMain> fMain;
    TRespondedorRoteiro fMsgs;
    QString fDestino;
};
} // namespace

TEST_F(ServidorJanela, ClosedWhereThereIsATrayItWaitsThereAndKeepsRefreshing) {
    Executar("UPDATE sorteio SET sor_status = 2"); // nothing to draw: quiet refreshes
    TFMain::SetBandejaDisponivel([] { return true; });
    EXPECT_FALSE(Janela().TrayIcon1()->icon().isNull()) << "a tray icon without a picture cannot be clicked";
    Mostrar();
    QStringList caixas;
    EXPECT_EQ(FecharERodar(caixas), kAindaRodando) << "closing the window ended the draw server";
    EXPECT_EQ(caixas, QStringList{QStringLiteral("O sorteio será minimizado ao lado do relógio do Windows.")});
    EXPECT_TRUE(Janela().TrayIcon1()->isVisible());
    EXPECT_TRUE(Janela().isHidden());
    EXPECT_FALSE(TCmdUsuario::GetInstance().HaUsuarioAtivo());

    ItemBandeja(QStringLiteral("&Abrir"))->trigger();
    EXPECT_TRUE(Janela().isVisible());
    EXPECT_FALSE(Janela().TrayIcon1()->isVisible());
}

TEST_F(ServidorJanela, ClosedWhereThereIsNoTrayItIsMinimisedAndAsksForALoginWhenRestored) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    Executar("UPDATE sorteio SET sor_status = 2");
    Mostrar();
    QStringList caixas;
    EXPECT_EQ(FecharERodar(caixas), kAindaRodando);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains(QStringLiteral("minimizado na barra de tarefas"))) << caixas[0].toStdString();
    EXPECT_TRUE(Janela().isMinimized());
    EXPECT_FALSE(Janela().isHidden()) << "a hidden window without a tray could never come back";
    EXPECT_FALSE(Janela().TrayIcon1()->isVisible());
    EXPECT_FALSE(TCmdUsuario::GetInstance().HaUsuarioAtivo());

    bool pediuLogin = false;
    EXPECT_EQ(RodarETiquetar([&] { Janela().showNormal(); }, caixas, &pediuLogin), kAindaRodando);
    EXPECT_TRUE(pediuLogin) << "the desk came back without a login";
}

// Leaving from the tray asks for a login; only the supervisor's ends the program.
TEST_F(ServidorJanela, OnlyTheSupervisorLeavesFromTheTray) {
    Executar("UPDATE sorteio SET sor_status = 2");
    TFMain::SetBandejaDisponivel([] { return true; });
    QStringList caixas;
    ASSERT_EQ(FecharERodar(caixas), kAindaRodando);
    struct Caso {
        int usuario;
        QString senha;
        int esperado;
        int avisos;
    };
    for (const Caso& c : {Caso{1, QStringLiteral("abc"), kAindaRodando, 1}, Caso{0, TSenhaSupervisor::Atual(), 0, 0}}) {
        fMsgs.Limpar();
        QObject contexto;
        const int r = RodarPrograma(
            [&] {
                ItemBandeja(QStringLiteral("Sai&r"))->trigger();
                QTimer::singleShot(20, &contexto, [] { QCoreApplication::exit(kAindaRodando); });
            },
            [&](QWidget& pModal) {
                if (auto* senha = qobject_cast<TFSenha*>(&pModal)) {
                    senha->ValidarEntrada(c.usuario, c.senha);
                    senha->done(QDialog::Accepted);
                }
            });
        EXPECT_EQ(r, c.esperado) << "user " << c.usuario;
        ASSERT_EQ(fMsgs.Pedidos().size(), c.avisos) << "user " << c.usuario;
        if (c.avisos) {
            EXPECT_EQ(fMsgs.Pedidos()[0].Texto,
                      QStringLiteral("O sistema de sorteio só pode ser encerrado pelo usuário SUPERVISOR."));
        }
    }
}

TEST_F(ServidorJanela, AHandRunDrawIsCommittedWhileItsNoticeWaitsAndALaterStepSendsIt) {
    const std::optional<ServidorSMTPTeste> smtp = ServidorSMTPTeste::Abrir("plano");
    ASSERT_TRUE(smtp) << "the SMTP fixture is not running";
    QTcpServer mudo; // accepts and never answers
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> conexoes;
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] { conexoes << mudo.nextPendingConnection(); });
    UsarSmtp(mudo.serverPort());

    Janela().findChild<QPushButton*>("btnRalizarSorteios")->click();
    EXPECT_EQ(Status(2), 1) << "the draw is committed before its notice goes";
    EXPECT_EQ(Dm().GetCod("SELECT ata_usuario FROM atasorteio WHERE sor_codigo = 2").toString(),
              TOperadorSorteio::Texto())
        << "the record names the clerk who pressed the button, not the draw server";
    ASSERT_FALSE(fMsgs.Pedidos().isEmpty());
    const QString resultado = QStringLiteral("Sorteio nº 2 realizado.\rGanhador: ANA SOUZA (cupom nº %1).\r"
                                             "O aviso ao responsável está sendo enviado por e-mail.")
                                  .arg(Dm().GetCod("SELECT cps_codgan FROM sorteio WHERE sor_codigo = 2").toInt());
    EXPECT_EQ(fMsgs.Pedidos().last().Texto.toStdString(), resultado.toStdString());

    // The window's timer keeps firing while the notice waits on the silent server.
    int tiques = 0;
    QObject::connect(Janela().Timer1(), &QTimer::timeout, [&] { ++tiques; });
    Janela().Timer1()->setInterval(5);
    Janela().Timer1()->start();
    ASSERT_TRUE(Esperar([&] { return tiques >= 5 && !conexoes.isEmpty(); }));
    EXPECT_EQ(conexoes.size(), 1) << "a notice under way is not sent twice";
    EXPECT_TRUE(fEnvio->Ocupado());
    EXPECT_EQ(Indicador(), QStringLiteral("Enviando aviso por e-mail..."));
    Janela().Timer1()->stop();

    // The server goes away without a word: the notice stays pending, and the desk is told.
    for (QTcpSocket* s : conexoes)
        s->abort();
    mudo.close();
    ASSERT_TRUE(Esperar([&] { return !fEnvio->Ocupado(); }));
    TAvisosPendentes::TEstado estado = TAvisosPendentes::Estado(2);
    EXPECT_EQ(estado.tentativas, 1);
    EXPECT_FALSE(estado.enviado);
    EXPECT_FALSE(estado.ultimoErro.isEmpty());
    EXPECT_TRUE(fMsgs.Pedidos().last().Texto.startsWith(QStringLiteral("O aviso do sorteio nº 2 não pôde ser enviado")))
        << fMsgs.Pedidos().last().Texto.toStdString();
    EXPECT_EQ(Indicador(), QStringLiteral("1 aviso por e-mail pendente"));

    // A later step, once the mail server answers, sends it.
    UsarSmtp(smtp->Porta());
    TRelogio::Fixar(QDateTime(kHoje, QTime(12, 10)));
    Janela().Timer1Timer();
    ASSERT_TRUE(Esperar([&] { return !fEnvio->Ocupado(); }));
    estado = TAvisosPendentes::Estado(2);
    EXPECT_TRUE(estado.enviado);
    EXPECT_EQ(estado.tentativas, 2);
    EXPECT_EQ(smtp->Recebidas(fDestino).size(), 1);
    EXPECT_TRUE(Indicador().isEmpty());
}
