#include "app/TFMain.h"

#include "ui_TFMain.h"

#include "access/TCmdUsuario.h"
#include "app/TControleSorteio.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFDisplayGanhadores.h"
#include "app/TIconePrograma.h"
#include "app/TIndicadorAvisos.h"
#include "commands/TCmdCupom.h"
#include "commands/TCmdSorteio.h"
#include "commands/TEnvioAvisos.h"
#include "db/TDevolveQuery.h"
#include "db/TCausaBD.h"
#include "db/TDm.h"
#include "db/TReconexao.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TTransacao.h"
#include "forms/TAlargaControles.h"
#include "forms/TFCupomSorteio.h"
#include "forms/TFListaPremio.h"
#include "forms/TFListaSorteio.h"
#include "forms/TFMenu.h"
#include "forms/TOperadorSorteio.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
constexpr int kIntervaloPadrao = 600000;
constexpr int kAlturaBarra = 18;
bool (*gBandejaDisponivel)() = &QSystemTrayIcon::isSystemTrayAvailable;

// Reads with a transaction of its own, ended at once: the panels must not keep a
// transaction open between two refreshes.
struct TLeitura {
    std::unique_ptr<TTransacao> trans{Dm().GetTransaction()};
    TQueryEmprestada q{Dm().GetQuery(trans.get())};
    ~TLeitura() {
        q.reset();
        if (trans->InTransaction())
            trans->Commit();
    }
};

QString DescricaoPremio(int pPremio) {
    return Dm().GetCod(QStringLiteral("SELECT pre_descricao FROM premio WHERE pre_codigo = ") + QString::number(pPremio))
        .toString();
}

int Codigo(TQuery& q, const QStringList& pSql) {
    q.Close();
    q.SQL() = pSql;
    q.Open();
    const int codigo = q.Eof() ? 0 : q.Fields(0).AsInteger();
    q.Close();
    return codigo;
}

QString Hoje() { return TSQL::ToStr(TRelogio::Hoje(), QStringLiteral("NULL")); }
} // namespace

TFMain::TFMain(TCtrlFrontSorteio& pFront, QWidget* pPai)
    : QWidget(pPai), ui(std::make_unique<Ui::TFMain>()), fFront(pFront), fTimer(new QTimer(this)),
      fTray(new QSystemTrayIcon(this)), fPopTray(new QMenu(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    fTimer->setInterval(kIntervaloPadrao);
    fPopTray->addAction(QStringLiteral("Sai&r"), this, &TFMain::Sair1Click);
    fPopTray->addSeparator();
    fPopTray->addAction(QStringLiteral("&Abrir"), this, &TFMain::Abrir1Click);
    fTray->setContextMenu(fPopTray);
    setWindowIcon(TIconePrograma::Icone());
    fTray->setIcon(windowIcon());
    fAvisos = new TIndicadorAvisos(ui->grpProSorteio);
    fAvisos->setGeometry(10, 82, 230, 16);
    fTray->setToolTip(QStringLiteral("Sorteio KVEX"));
    // Which database this desk works on, in a status line below the panels: a desk set up
    // for the server must not end up on another file unnoticed.
    fBanco = new QLabel(this);
    fBanco->setObjectName(QStringLiteral("lblBanco"));
    fBanco->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    fBanco->setGeometry(2, height(), width() - 4, kAlturaBarra);
    resize(width(), height() + kAlturaBarra + 2);
    setFixedSize(size());
    MostrarBanco();
    Ligar();
    TAlargaControles::Ajustar(this);
    CentralizarNaTela();
}

// A long path is shortened in its middle, keeping the server and the file's name; the
// whole text is in the tip.
void TFMain::MostrarBanco() {
    const TDm* dm = TDm::Instancia();
    const QString texto = dm ? QStringLiteral("Banco de dados: ") + dm->DescricaoBanco() : QString();
    fBanco->setToolTip(texto);
    fBanco->setText(fBanco->fontMetrics().elidedText(texto, Qt::ElideMiddle, fBanco->contentsRect().width()));
}

// Placed by the program, not left to the window manager: the login opened at the first
// activation is centred on this window, whose place must then already be known.
void TFMain::CentralizarNaTela() {
    const QScreen* tela = screen();
    if (!tela)
        return;
    QRect area(QPoint(), frameGeometry().size());
    area.moveCenter(tela->availableGeometry().center());
    move(area.topLeft());
}

TFMain::~TFMain() = default;

void TFMain::SetBandejaDisponivel(bool (*pFuncao)()) {
    gBandejaDisponivel = pFuncao ? pFuncao : &QSystemTrayIcon::isSystemTrayAvailable;
}

void TFMain::Ligar() {
    connect(fTimer, &QTimer::timeout, this, &TFMain::Timer1Timer);
    connect(fTray, &QSystemTrayIcon::activated, this, [this] { fPopTray->popup(QCursor::pos()); });
    connect(ui->btnLogoof, &QPushButton::clicked, this, [this] { fFront.SolicitarSenha(this); });
    connect(ui->btnCupons, &QPushButton::clicked, this, [] { TFCupomSorteio::Abrir(); });
    connect(ui->btnConf, &QPushButton::clicked, this, [] { TControleSorteio::EditarConfiguracao(); });
    connect(ui->btnCadastro, &QPushButton::clicked, this, &TFMain::btnCadastroClick);
    connect(ui->btnGanhadores, &QPushButton::clicked, this, &TFMain::btnGanhadoresClick);
    connect(ui->btgGerar, &QPushButton::clicked, this,
            [] { TCmdCupom().GerarCupons(TCmdUsuario::GetInstance().GetUsuarioAtivo(), false); });
    connect(ui->btnReimprimirCupom, &QPushButton::clicked, this, [] { TCmdCupom().ImprimirCupom(); });
    connect(ui->btnRalizarSorteios, &QPushButton::clicked, this, &TFMain::btnRalizarSorteiosClick);
}

// Every show restarts the cycle with the interval the settings hold (in milliseconds). An
// interval of 0 (unset) would refresh without pause and load the database for nothing.
void TFMain::showEvent(QShowEvent* pEvento) {
    QWidget::showEvent(pEvento);
    primeira = true;
    fTimer->stop();
    const int intervalo = TConfigSorteio::GetInstance().tempoAtualiza();
    fTimer->setInterval(intervalo > 0 ? intervalo : kIntervaloPadrao);
    fTimer->start();
    CarregarInfoTela();
    // Queued, so the window is painted before the display and the login cover it; it runs
    // whether or not the window manager activates the window.
    QTimer::singleShot(0, this, &TFMain::FormActivate);
}

bool TFMain::event(QEvent* pEvento) {
    const bool tratado = QWidget::event(pEvento);
    // Back from the task bar where the draw server's window went when it was closed: the
    // user was logged off then, so the login comes first, as when coming back from the tray.
    if (pEvento->type() == QEvent::WindowStateChange && fMinimizadoNoServidor && !isMinimized()) {
        fMinimizadoNoServidor = false;
        primeira = true;
        QTimer::singleShot(0, this, &TFMain::FormActivate);
    }
    if (pEvento->type() == QEvent::WindowActivate)
        FormActivate();
    return tratado;
}

// Only the first activation after a show: the winners display when this computer shows it,
// then the login.
void TFMain::FormActivate() {
    if (!primeira || !isVisible())
        return;
    primeira = false;
    fFront.AbrirDisplayGanhadores(this);
    QCoreApplication::processEvents();
    fFront.SolicitarSenha(this);
}

// The timer is back on whatever the step did: a draw server that stopped refreshing after
// one database error would run no automatic draw until someone opened its window again.
void TFMain::Timer1Timer() {
    fTimer->stop();
    struct TReligar {
        QTimer* timer;
        ~TReligar() { timer->start(); }
    } religar{fTimer};
    // While the database stays away the step is skipped without a word (the loss was told
    // once); on the first tick after it is back, the due draws run.
    if (!TReconexao::Verificar())
        return;
    // Told before the timer goes on: a cause that stays (a full disk) is told once per
    // tick, never piled up while nobody answers. A lost connection is told here once; the
    // following ticks are skipped until it is back.
    try {
        fFront.AtualizaDados(*this);
    } catch (const std::exception& e) {
        TMsgs::Stop(TCausaBD::Explicar(e));
    }
}

void TFMain::CarregarInfoTela() {
    for (QLabel* l : {ui->lblPSDataNome, ui->lblPSTipoNome, ui->lblPSPremioNome, ui->lblUSDataNome,
                      ui->lblUSTipoNome, ui->lblUSPremioNome, ui->lblUSGanhadorNome})
        l->clear();
    MostrarBanco();
    MostrarProximo();
    MostrarUltimo();
    fAvisos->Atualizar();
}

void TFMain::MostrarProximo() {
    TLeitura l;
    const int codigo = Codigo(*l.q, {QStringLiteral("SELECT FIRST 1 sor_codigo FROM sorteio"),
                                     QStringLiteral(" WHERE CAST(sor_data AS DATE) >= ") + Hoje(),
                                     QStringLiteral("   AND sor_status = 0"), QStringLiteral(" ORDER BY sor_data ASC")});
    if (codigo <= 0)
        return;
    TSorteio sorteio(codigo, l.q.get());
    sorteio.Carregar();
    ui->lblPSDataNome->setText(sorteio.Data().toString(QStringLiteral("dd/MM/yyyy")));
    ui->lblPSTipoNome->setText(sorteio.GetTipoString());
    ui->lblPSPremioNome->setText(DescricaoPremio(sorteio.PremioCod()));
    // Today's draw is found by calendar day, as the button's command finds it.
    ui->btnRalizarSorteios->setVisible(sorteio.Data().date() == TRelogio::Hoje());
}

void TFMain::MostrarUltimo() {
    TLeitura l;
    const int codigo =
        Codigo(*l.q, {QStringLiteral("SELECT FIRST 1 sor_codigo FROM sorteio"),
                      QStringLiteral(" WHERE CAST(sor_data AS DATE) <= ") + Hoje(), QStringLiteral("   AND sor_status = 1"),
                      QStringLiteral(" ORDER BY sor_data DESC, sor_codigo DESC")});
    if (codigo <= 0)
        return;
    TSorteio sorteio(codigo, l.q.get());
    sorteio.Carregar();
    sorteio.Cupom->SetNome(TCupomSorteio::PegarNome(sorteio.CupomCod()));
    ui->lblUSDataNome->setText(sorteio.Data().toString(QStringLiteral("dd/MM/yyyy")));
    ui->lblUSTipoNome->setText(sorteio.GetTipoString());
    ui->lblUSPremioNome->setText(DescricaoPremio(sorteio.PremioCod()));
    ui->lblUSGanhadorNome->setText(sorteio.ganhador());
}

void TFMain::btnCadastroClick() {
    const int opcao = TFMenu::AbrirMenu(QStringLiteral("Cadastro"), {QStringLiteral("&Sorteios"), QStringLiteral("&Prêmios")},
                                        139, 0);
    if (opcao == 0)
        TFListaSorteio::Abrir();
    else if (opcao == 1)
        TFListaPremio::Abrir();
    CarregarInfoTela();
}

void TFMain::btnGanhadoresClick() {
    TCmdUsuario::GetInstance().DesativaUsuario();
    TFDisplayGanhadores::Abrir(this);
    fFront.SolicitarSenha(this);
}

void TFMain::btnRalizarSorteiosClick() {
    fResultado.Acompanhar([this] {
        // The clerk who pressed the button runs the draw: the record names them.
        TCmdSorteio().RealizarSorteioDeHoje(TOperadorSorteio::Texto());
        CarregarInfoTela();
    });
}

// On the draw server the window only hides beside the clock: its timer keeps running the
// automatic draws. Elsewhere closing ends the program.
void TFMain::closeEvent(QCloseEvent* pEvento) {
    if (!TCtrlFrontSorteio::EServidor()) {
        pEvento->accept();
        // The window was once a draw server's that stays when closed.
        if (!QGuiApplication::quitOnLastWindowClosed())
            QCoreApplication::quit();
        return;
    }
    pEvento->ignore();
    // Neither the hidden window nor the message below, once closed, may end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A hidden window on a desktop without a tray could never be brought back: a lost
    // draw server. There it goes to the task bar instead.
    if (gBandejaDisponivel()) {
        fTray->show();
        hide();
        TMsgs::Info(QStringLiteral("O sorteio será minimizado ao lado do relógio do Windows."));
    } else {
        fMinimizadoNoServidor = true;
        showMinimized();
        TMsgs::Info(QStringLiteral("Esta área de trabalho não tem área de notificação: o sorteio foi minimizado "
                                   "na barra de tarefas e continua em execução."));
    }
    TCmdUsuario::GetInstance().DesativaUsuario();
}

// Showing the window again repeats its first-activation steps, the login among them; a
// second login right after would only ask twice.
void TFMain::Abrir1Click() {
    fTray->hide();
    show();
}

void TFMain::Sair1Click() {
    fFront.SolicitarSenha(this);
    if (TCmdUsuario::GetInstance().IsSupervisor())
        QCoreApplication::quit();
    else
        TMsgs::Atencao(QStringLiteral("O sistema de sorteio só pode ser encerrado pelo usuário SUPERVISOR."));
}
