#include "app/TServidorSorteio.h"

#include "access/ESenhaInvalida.h"
#include "access/TUsuario.h"
#include "app/TControleSorteio.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TInstanciaUnica.h"
#include "app/TPassoServidor.h"
#include "app/TRespondedorLog.h"
#include "app/TSinalTermino.h"
#include "commands/TEnvioAvisos.h"
#include "db/TCausaBD.h"
#include "db/TDm.h"
#include "db/TReconexao.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"
#include "util/TRelogio.h"

#include <QCoreApplication>
#include <termios.h>
#include <unistd.h>

namespace {
// Not a failure that starting again would mend: the service manager is told apart.
constexpr int kNaoEServidor = 2;

QString Texto(const std::exception& e) { return TRespondedorLog::UmaLinha(TCausaBD::Explicar(e)); }

QString BancoInacessivel() {
    const QString motivo = Dm().MotivoFalha();
    return motivo.isEmpty() ? QStringLiteral("o banco de dados continua inacessível") : TRespondedorLog::UmaLinha(motivo);
}

QString Configurado() {
    const QString nome = TConfigSorteio::GetInstance().servidor();
    return nome.isEmpty() ? QStringLiteral("nenhum definido") : nome;
}

// The password is not shown while it is typed, when it is typed at a terminal.
struct TSemEco {
    termios antes{};
    bool ativo = false;
    TSemEco() {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &antes) != 0)
            return;
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        ativo = tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem) == 0;
    }
    ~TSemEco() {
        if (ativo)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    }
};
} // namespace

TServidorSorteio::TServidorSorteio(QTextStream& pSaida, QTextStream& pErros, QTextStream& pEntrada)
    : fSaida(pSaida), fErros(pErros), fEntrada(pEntrada), fIntervalo(TConfigSorteio::kTempoPadrao) {
    fTimer.setSingleShot(true);
    connect(&fTimer, &QTimer::timeout, this, &TServidorSorteio::Passo);
}

int TServidorSorteio::Principal(int& argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Sorteio KVEX"));
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    QTextStream entrada(stdin);
    TServidorSorteio servidor(saida, erros, entrada);
    return servidor.Executar(app.arguments().contains(QStringLiteral("--definir")));
}

int TServidorSorteio::Executar(bool pDefinir) {
    TRespondedorLog log;
    fLog = &log;
    TInstanciaUnica instancia;
    if (!instancia.Obter()) {
        fErros << "Sorteio KVEX já está em execução no momento.\n" << Qt::flush;
        return 1;
    }
    TControleSorteio controle;
    if (!controle.Conectado()) {
        fErros << "Não foi possível conectar ao banco de dados " << Dm().GetDataBaseName() << " (configuração em "
               << Dm().GetArquivoIni() << ").\n"
               << Qt::flush;
        return 1;
    }
    struct TLiberarConfig {
        ~TLiberarConfig() { TConfigSorteio::LiberarDaMemoria(); }
    } liberarConfig;
    // The database client sets signal handlers of its own when it attaches: ours come after.
    TSinalTermino sinal;
    try {
        if (pDefinir)
            return Definir();
        if (Recusar())
            return kNaoEServidor;
    } catch (const std::exception& e) {
        fErros << Texto(e) << '\n' << Qt::flush;
        return 1;
    }
    TEnvioAvisos envio;
    connect(&envio, &TEnvioAvisos::Concluido, this, [this](int pSorteio, bool pEnviado, const QString& pErro) {
        Registrar(pEnviado ? QStringLiteral("aviso do sorteio nº %1 enviado").arg(pSorteio)
                           : QStringLiteral("aviso do sorteio nº %1 não enviado (%2); fica pendente")
                                 .arg(pSorteio)
                                 .arg(TRespondedorLog::UmaLinha(pErro)));
    });
    // A lost connection comes back at the start of a later step; the journal is told, and
    // the client's signal handlers, put back by the new attachment, are replaced by ours.
    TReconexao::SetAviso([this, &sinal](const QString& pTexto) {
        sinal.Instalar();
        Registrar(TRespondedorLog::UmaLinha(pTexto));
    });
    struct TSemAviso {
        ~TSemAviso() { TReconexao::SetAviso({}); }
    } semAviso;
    connect(&sinal, &TSinalTermino::Terminar, this, [this](int pSinal) {
        fTimer.stop();
        Registrar(QStringLiteral("encerrado pelo sinal %1").arg(pSinal));
        QCoreApplication::quit();
    });
    Registrar(QStringLiteral("servidor de sorteios iniciado em %1, banco %2").arg(TApi::NomeComputador(), Dm().GetDataBaseName()));
    fTimer.start(0);
    const int resultado = QCoreApplication::exec();
    fTimer.stop();
    fLog = nullptr;
    return resultado;
}

bool TServidorSorteio::Recusar() {
    if (TCtrlFrontSorteio::EServidor())
        return false;
    fErros << QStringLiteral("Este computador (%1) não é o servidor de sorteios configurado (%2).\n")
                  .arg(TApi::NomeComputador(), Configurado())
           << "Para fazer dele o servidor: sorteio-kvex --servidor --definir\n"
           << Qt::flush;
    return true;
}

QString TServidorSorteio::LerSenha() {
    fErros << "Senha do SUPERVISOR: " << Qt::flush;
    TSemEco semEco;
    const QString senha = fEntrada.readLine();
    if (semEco.ativo)
        fErros << '\n' << Qt::flush;
    return senha;
}

// As in the settings window, where only the supervisor may name the draw server.
int TServidorSorteio::Definir() {
    const QString anterior = Configurado();
    try {
        TUsuario::Login(0, LerSenha());
    } catch (const ESenhaInvalida& e) {
        fErros << e.Mensagem() << '\n' << Qt::flush;
        return 1;
    }
    TConfigSorteio& config = TConfigSorteio::GetInstance();
    config.SetServidor(TApi::NomeComputador());
    if (!config.Salvar()) {
        fErros << "Não foi possível gravar a configuração do sorteio.\n" << Qt::flush;
        return 1;
    }
    fSaida << QStringLiteral("Este computador (%1) agora é o servidor de sorteios (antes: %2).\n")
                  .arg(TApi::NomeComputador(), anterior)
           << Qt::flush;
    return 0;
}

// Runs from the event loop: nothing may escape. The settings are read again each time,
// so what the desks change (interval, responsible person, server) counts from the next step.
void TServidorSorteio::Passo() {
    QString linha;
    try {
        if (TReconexao::Verificar()) {
            TConfigSorteio::LiberarDaMemoria();
            linha = DescreverPasso(*fLog);
        } else {
            linha = QStringLiteral("nenhum sorteio: ") + BancoInacessivel();
        }
    } catch (const std::exception& e) {
        linha = QStringLiteral("erro: ") + Texto(e);
    }
    Registrar(linha);
    fTimer.start(Intervalo());
}

// While the settings can't be read (the database went away) the interval read last
// stays: the next attempt comes as soon as the desks expect the next step.
int TServidorSorteio::Intervalo() {
    try {
        const int intervalo = TConfigSorteio::GetInstance().tempoAtualiza();
        if (intervalo > 0)
            fIntervalo = intervalo;
    } catch (const std::exception&) {
    }
    return fIntervalo;
}

QString TServidorSorteio::DescreverPasso(TRespondedorLog& pLog) {
    pLog.TomarUltima();
    const TPassoServidor::TResultado r = TPassoServidor::Executar();
    const QString mensagem = pLog.TomarUltima();
    if (!r.servidor)
        return QStringLiteral("nenhum sorteio: este computador (%1) não é mais o servidor de sorteios configurado (%2)")
            .arg(TApi::NomeComputador(), Configurado());
    if (r.sorteio && r.sorteio->cupom > 0)
        return QStringLiteral("sorteio nº %1 realizado: ganhador %2 (cupom nº %3)")
            .arg(r.sorteio->sorteio)
            .arg(r.sorteio->ganhador)
            .arg(r.sorteio->cupom);
    if (r.sorteio)
        return QStringLiteral("sorteio nº %1 realizado: não houve ganhador").arg(r.sorteio->sorteio);
    if (!mensagem.isEmpty())
        return QStringLiteral("nenhum sorteio realizado: ") + mensagem;
    return QStringLiteral("nenhum sorteio automático a realizar");
}

void TServidorSorteio::Registrar(const QString& pTexto) {
    fSaida << TRelogio::Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << ' ' << pTexto << '\n' << Qt::flush;
}
