// The draw server left running for weeks: the main window's refresh step (the server's share
// of it, the main window's panels and the lobby's winners display) run many thousands of
// times, five minutes apart on the program's clock, over a database with a year of winners.
// A new automatic draw falls due every day and its notice goes to a mail server: by default
// a port where nothing listens, so every notice stays pending and is tried again; with the
// argument "smtp" a local listener that accepts every message.
//
// Usage: bench_servidor [steps (default 10000)] [smtp]
// Every 1,000 steps it prints what the process holds (resident memory, descriptors,
// threads, Qt objects under the main window and their timers), the statements sent in
// those steps, the database's transaction counters and the notices still pending; the last
// line compares the last thousand steps with the first. Nothing held may grow with the steps.
#include "DmTeste.h"
#include "access/TCmdUsuario.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFDisplayGanhadores.h"
#include "app/TFMain.h"
#include "commands/TAvisosPendentes.h"
#include "commands/TEnvioAvisos.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"
#include "util/TRelogio.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

namespace {
const QDateTime kInicio(QDate(2025, 6, 10), QTime(12, 0));
constexpr int kPassoSegundos = 300;
constexpr int kGanhadores = 380;
constexpr int kBloco = 1000;

QString Hex(const QImage& pImagem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pImagem.save(&buffer, "JPEG", 80);
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

// A year of daily draws before the start, each won by a guest of his own with a photo.
void Preencher(DmTeste& pBanco, int pPortaSmtp) {
    QImage foto(120, 140, QImage::Format_RGB32);
    foto.fill(QColor(90, 120, 160));
    QImage premio(400, 300, QImage::Format_RGB32);
    premio.fill(QColor(200, 60, 40));
    pBanco.Executar("INSERT INTO premio (pre_codigo, pre_descricao, pre_imagem) VALUES (1, 'JANTAR PARA DOIS', " +
                    Hex(premio) + ")");
    const QString numeros = QStringLiteral(" FROM (SELECT ROW_NUMBER() OVER () AS i FROM rdb$types a, rdb$types b) "
                                           "WHERE i <= %1")
                                .arg(kGanhadores);
    pBanco.Executar("INSERT INTO cupomsorteio (cps_codigo, pes_codigo, cps_nome, cps_data) "
                    "SELECT 100000 + i, 100000 + i, 'HOSPEDE ' || i, DATE '2024-06-01'" + numeros);
    pBanco.Executar("INSERT INTO fotopes (pes_codigo, fps_foto) SELECT 100000 + i, " + Hex(foto) + numeros);
    pBanco.Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_tipo, pre_codigo, cps_codgan, sor_status) "
                    "SELECT 100000 + i, DATEADD(-i DAY TO TIMESTAMP '2025-06-10 20:00:00'), 0, 1, 100000 + i, 1" +
                    numeros);
    pBanco.Executar("INSERT INTO cfgsorteio (cst_codigo, cst_nomepromocao, cst_nomeResponsavel, cst_emailResponsavel, "
                    "cst_tmpatuasorteio, cst_servidor) VALUES (1, 'Noites Premiadas', 'Gerência', "
                    "'gerencia@hotel.com', 0, '" + TApi::NomeComputador() + "')");
    pBanco.Executar("INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel')");
    pBanco.Executar("INSERT INTO usuario (usu_codigo, usu_nome, usu_senha) VALUES (1, 'ANA', 'abc')");
    pBanco.Executar("INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_portasmtp, cfg_smtpssl, cfg_emailremetente) "
                    "VALUES (1, '127.0.0.1', " + QString::number(pPortaSmtp) + ", 0, 'sorteio@hotel.com')");
}

// The day's automatic draw, due at its end, with two coupons of a guest staying that day.
void NovoSorteio(DmTeste& pBanco, int pDia, const QDate& pData) {
    const QString data = pData.toString(QStringLiteral("yyyy-MM-dd"));
    pBanco.Executar(QStringLiteral("INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_datain, psh_dataou) "
                                   "VALUES (%1, 1, %1, '%2', '%2')")
                        .arg(pDia)
                        .arg(data));
    for (int c = 0; c < 2; ++c)
        pBanco.Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_data, psh_codigo, esa_codigo, "
                                       "pes_codigo, cps_nome) VALUES (%1, '%2', %3, 1, %3, 'HOSPEDE DO DIA %3')")
                            .arg(pDia * 2 + c)
                            .arg(data)
                            .arg(pDia));
    pBanco.Executar(QStringLiteral("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, "
                                   "sor_status, sor_automatico) VALUES (%1, '%2 23:59:59', %3, %4, 0, 1, 0, 1)")
                        .arg(pDia)
                        .arg(data)
                        .arg(pData.month())
                        .arg(pData.year()));
}

// Just enough of SMTP to take every message: each line is answered at once.
class TSmtpLocal : public QTcpServer {
public:
    TSmtpLocal() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                Atender(s);
        });
    }
    int recebidas = 0;

private:
    void Atender(QTcpSocket* s) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        auto dados = std::make_shared<bool>(false);
        connect(s, &QTcpSocket::readyRead, s, [this, s, dados] {
            while (s->canReadLine()) {
                const QByteArray linha = s->readLine();
                if (*dados) {
                    if (linha == ".\r\n") {
                        *dados = false;
                        ++recebidas;
                        s->write("250 ok\r\n");
                    }
                    continue;
                }
                const QByteArray cmd = linha.left(4).toUpper();
                if (cmd == "DATA") {
                    *dados = true;
                    s->write("354 go on\r\n");
                } else if (cmd == "QUIT") {
                    s->write("221 bye\r\n");
                    s->disconnectFromHost();
                } else {
                    s->write("250 ok\r\n");
                }
            }
        });
        s->write("220 localhost ESMTP\r\n");
    }
};

// A port where nothing listens: taken and given back at once.
int PortaFechada() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

long Status(const QByteArray& pChave) {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(pChave))
            return linha.mid(pChave.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct TAmostra {
    double rssMb = 0;
    long fds = 0;
    long threads = 0;
    long objetos = 0;
    long timers = 0;
    quint64 comandos = 0; // in the block
    qint64 proxima = 0;
    qint64 lacunaAtiva = 0;
    int pendentes = 0;
};

qint64 Contadores(qint64* pLacuna) {
    std::unique_ptr<TTransacao> t(Dm().GetTransaction());
    std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
    q->SQL() = QStringList{"SELECT MON$NEXT_TRANSACTION, MON$NEXT_TRANSACTION - MON$OLDEST_ACTIVE FROM MON$DATABASE"};
    q->Open();
    const qint64 proxima = q->Fields(0).AsInteger();
    *pLacuna = q->Fields(1).AsInteger();
    q->Close();
    q.reset();
    t->Commit();
    return proxima;
}

TAmostra Amostrar(TFMain& pMain, quint64 pComandos) {
    TAmostra a;
    a.rssMb = Status("VmRSS:") / 1024.0;
    a.threads = Status("Threads:");
    a.fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size();
    const QList<QObject*> filhos = pMain.findChildren<QObject*>();
    a.objetos = filhos.size();
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    a.timers = d->registeredTimers(&pMain).size();
    for (QObject* o : filhos)
        a.timers += d->registeredTimers(o).size();
    a.comandos = pComandos;
    a.proxima = Contadores(&a.lacunaAtiva);
    a.pendentes = TAvisosPendentes::QuantidadePendente();
    return a;
}

void Imprimir(int pPassos, const TAmostra& a) {
    std::printf("%7d %9.1f %5ld %7ld %7ld %6ld %10.1f %9lld %8lld %8d\n", pPassos, a.rssMb, a.fds, a.threads,
                a.objetos, a.timers, double(a.comandos) / kBloco, static_cast<long long>(a.proxima),
                static_cast<long long>(a.lacunaAtiva), a.pendentes);
}

void EsperarEnvio() {
    const QDeadlineTimer prazo(30000);
    TEnvioAvisos* envio = TEnvioAvisos::Instancia();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (envio->Ocupado() && !prazo.hasExpired());
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int passos = argc > 1 ? std::max(2 * kBloco, QByteArray(argv[1]).toInt()) : 10 * kBloco;
    const bool comSmtp = argc > 2 && QByteArray(argv[2]) == "smtp";
    TRelogio::Fixar(kInicio);
    TRespondedorRoteiro msgs;
    std::optional<TSmtpLocal> smtp;
    if (comSmtp)
        smtp.emplace();
    {
        DmTeste banco;
        Preencher(banco, smtp ? smtp->serverPort() : PortaFechada());
        TCmdUsuario::GetInstance().SetUsuario(1);
        TEnvioAvisos envio;
        TCtrlFrontSorteio front;
        TFMain janela(front);
        janela.Timer1()->setInterval(24 * 3600 * 1000); // the steps are driven from here
        auto* display = new TFDisplayGanhadores(&janela);
        display->resize(1920, 1080);
        display->show();
        std::printf("mail server: %s\n", smtp ? "local listener that accepts" : "closed port");
        std::printf("%7s %9s %5s %7s %7s %6s %10s %9s %8s %8s\n", "steps", "VmRSS MB", "fds", "threads", "objects",
                    "timers", "stmts/step", "next tx", "tx gap", "pending");
        std::optional<TAmostra> primeiro;
        TAmostra ultimo;
        quint64 comandos = TQuery::ComandosEnviados();
        QDate dia;
        int sorteios = 0;
        for (int i = 1; i <= passos; ++i) {
            const QDateTime agora = kInicio.addSecs(qint64(i) * kPassoSegundos);
            TRelogio::Fixar(agora);
            if (agora.date() != dia) {
                dia = agora.date();
                NovoSorteio(banco, ++sorteios, dia);
            }
            janela.Timer1Timer();
            EsperarEnvio();
            msgs.Limpar();
            if (i % kBloco == 0) {
                const quint64 agoraCmd = TQuery::ComandosEnviados();
                ultimo = Amostrar(janela, agoraCmd - comandos);
                comandos = TQuery::ComandosEnviados();
                Imprimir(i, ultimo);
                if (!primeiro)
                    primeiro = ultimo;
                std::fflush(stdout);
            }
        }
        const TAmostra& p = *primeiro;
        std::printf("growth first -> last thousand: VmRSS %+.1f MB, fds %+ld, threads %+ld, objects %+ld, timers %+ld, "
                    "stmts/step %+.1f, tx gap %+lld, pending %+d (draws %d%s)\n",
                    ultimo.rssMb - p.rssMb, ultimo.fds - p.fds, ultimo.threads - p.threads, ultimo.objetos - p.objetos,
                    ultimo.timers - p.timers, (double(ultimo.comandos) - double(p.comandos)) / kBloco,
                    static_cast<long long>(ultimo.lacunaAtiva - p.lacunaAtiva), ultimo.pendentes - p.pendentes, sorteios,
                    smtp ? qPrintable(QStringLiteral(", messages received %1").arg(smtp->recebidas)) : "");
        TCmdUsuario::GetInstance().DesativaUsuario();
    }
    TConfigSorteio::LiberarDaMemoria();
    TRelogio::Liberar();
    return 0;
}
