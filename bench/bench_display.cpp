// The winners display's reload on a database of 10, 1,000 and 10,000 run draws, each with a
// guest's photo and one of 20 prizes with its picture, on a 1920 x 1080 screen. For each
// number of winners it prints the statements sent per reload (counted by the query layer),
// the time of the first reload (pictures decoded) and of the following ones, the peak
// memory of the reloads, and the reload's time as a ratio to a plain SELECT of the same
// rows (every winning draw, newest first) measured in the same run. Goals: at most 10
// statements per reload, a reload at 10,000 winners within 3 times the plain SELECT, and
// the reloads' peak memory at 10,000 within 50 MB of that at 10.
#include "DmTeste.h"
#include "app/TFDisplayGanhadores.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TConfigSorteio.h"
#include "util/TRelogio.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <memory>
#include <optional>

namespace {
constexpr int kPremios = 20;
constexpr int kRecargas = 20;
const QDateTime kAgora(QDate(2024, 3, 15), QTime(14, 30));

QByteArray Jpeg(int pLargura, int pAltura, QColor pCor) {
    QImage imagem(pLargura, pAltura, QImage::Format_RGB32);
    imagem.fill(pCor);
    // A little texture, so the pictures weigh what photos weigh.
    for (int y = 0; y < pAltura; y += 3)
        for (int x = (y * 7) % 5; x < pLargura; x += 5)
            imagem.setPixelColor(x, y, pCor.darker(100 + (x * y) % 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG", 80);
    return bytes;
}

void Executar(TQuery& q, const QString& pSql) {
    q.SQL() = QStringList{pSql};
    q.ExecSQL();
}

// pGanhadores run draws, one a day going back from yesterday (the newest of today, so the
// screen has its winner of the day), each won by a guest of his own with a photo.
void Preencher(int pGanhadores) {
    std::unique_ptr<TTransacao> t(Dm().GetTransaction());
    std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
    Executar(*q, "INSERT INTO cfgsorteio (cst_codigo, cst_nomepromocao, cst_instrucao, cst_slogan) VALUES "
                 "(1, 'Noites Premiadas', 'Deposite seu cupom na urna da recepção', 'Boa sorte!')");
    q->SQL() = QStringList{"INSERT INTO premio (pre_codigo, pre_descricao, pre_imagem) VALUES (:c, :d, :i)"};
    for (int p = 1; p <= kPremios; ++p) {
        q->ParamByName("c") = p;
        q->ParamByName("d") = QStringLiteral("Prêmio número %1").arg(p);
        q->ParamByName("i") = Jpeg(400, 300, QColor::fromHsv(p * 17 % 360, 200, 220));
        q->ExecSQL();
    }
    q->SQL() = QStringList{"INSERT INTO cupomsorteio (cps_codigo, pes_codigo, cps_nome, cps_data) "
                           "VALUES (:c, :c, :n, :d)"};
    for (int i = 1; i <= pGanhadores; ++i) {
        q->ParamByName("c") = i;
        q->ParamByName("n") = QStringLiteral("Hóspede número %1").arg(i);
        q->ParamByName("d") = kAgora.date().addDays(1 - i);
        q->ExecSQL();
    }
    q->SQL() = QStringList{"INSERT INTO fotopes (pes_codigo, fps_foto) VALUES (:c, :f)"};
    for (int i = 1; i <= pGanhadores; ++i) {
        q->ParamByName("c") = i;
        q->ParamByName("f") = Jpeg(120, 140, QColor::fromHsv(i % 360, 120, 200));
        q->ExecSQL();
    }
    q->SQL() = QStringList{"INSERT INTO sorteio (sor_codigo, sor_data, sor_tipo, pre_codigo, cps_codgan, sor_status) "
                           "VALUES (:c, :d, 0, :p, :c, 1)"};
    for (int i = 1; i <= pGanhadores; ++i) {
        q->ParamByName("c") = i;
        q->ParamByName("d") = kAgora.addDays(1 - i).addSecs(-3600).toString("yyyy-MM-dd hh:mm:ss");
        q->ParamByName("p") = 1 + i % kPremios;
        q->ExecSQL();
    }
    q.reset();
    t->Commit();
}

void Esperar(const TFDisplayGanhadores& pJanela) {
    const QDeadlineTimer prazo(60000);
    while (!pJanela.Ocioso() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The floor: every winning draw, newest first, fetched whole, as the display once listed them.
double SelectSimplesMs() {
    std::unique_ptr<TQuery> q(Dm().GetQuery());
    q->SQL() = QStringList{"SELECT sor_codigo, pre_codigo, cps_codgan", "  FROM sorteio",
                           "  WHERE cps_codgan IS NOT NULL", "  ORDER BY sor_data DESC, sor_codigo DESC"};
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRecargas; ++i) {
        q->Open();
        q->FetchAll();
        q->Close();
    }
    return double(t.nsecsElapsed()) / 1e6 / kRecargas;
}

// A line of /proc/self/status in MB: VmHWM is the peak resident memory since the last
// reset, VmRSS what is resident now.
double MemoriaMb(const QByteArray& pChave) {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith(pChave))
            return linha.mid(pChave.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
// The peak starts again from what the process holds now (Linux 4.0 and later).
void ZerarPico() {
    QFile limpar("/proc/self/clear_refs");
    if (limpar.open(QIODevice::WriteOnly))
        limpar.write("5");
}

struct TMedida {
    int ganhadores = 0;
    double comandos = 0;
    double primeiraMs = 0;
    double recargaMs = 0;
    double selectMs = 0;
    double picoMb = 0;
    // Resident before the display opened, after the database was filled.
    double baseMb = 0;
    int decodificadas = 0;
};

TMedida Medir(int pGanhadores) {
    TMedida m;
    m.ganhadores = pGanhadores;
    DmTeste banco;
    Preencher(pGanhadores);
    m.selectMs = SelectSimplesMs();
    ZerarPico();
    m.baseMb = MemoriaMb("VmRSS:");
    {
        TFDisplayGanhadores janela;
        QElapsedTimer t;
        t.start();
        janela.resize(1920, 1080);
        janela.show();
        Esperar(janela);
        m.primeiraMs = double(t.nsecsElapsed()) / 1e6;
        const quint64 antes = TQuery::ComandosEnviados();
        t.restart();
        for (int i = 0; i < kRecargas; ++i) {
            janela.Atualizar();
            Esperar(janela);
        }
        m.recargaMs = double(t.nsecsElapsed()) / 1e6 / kRecargas;
        m.comandos = double(TQuery::ComandosEnviados() - antes) / kRecargas;
        m.decodificadas = janela.ImagensDecodificadas();
    }
    m.picoMb = MemoriaMb("VmHWM:");
    TConfigSorteio::LiberarDaMemoria();
    return m;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TRelogio::Fixar(kAgora);
    std::printf("%8s %12s %14s %11s %13s %7s %9s %9s %8s\n", "winners", "stmts/reload", "first reload", "reload",
                "plain SELECT", "ratio", "peak MB", "before MB", "decoded");
    std::optional<TMedida> primeira;
    TMedida ultima;
    bool comandosOk = true;
    for (int n : {10, 1000, 10000}) {
        const TMedida m = Medir(n);
        std::printf("%8d %12.1f %11.1f ms %8.2f ms %10.2f ms %7.2f %9.1f %9.1f %8d\n", m.ganhadores, m.comandos,
                    m.primeiraMs, m.recargaMs, m.selectMs, m.recargaMs / m.selectMs, m.picoMb, m.baseMb,
                    m.decodificadas);
        comandosOk = comandosOk && m.comandos <= 10;
        if (!primeira)
            primeira = m;
        ultima = m;
    }
    const double crescimento = ultima.picoMb - primeira->picoMb;
    const double razao = ultima.recargaMs / ultima.selectMs;
    std::printf("statements per reload <= 10: %s\n", comandosOk ? "met" : "NOT MET");
    std::printf("reload at 10,000 / plain SELECT = %.2f (goal <= 3): %s\n", razao, razao <= 3 ? "met" : "NOT MET");
    std::printf("peak memory growth 10 -> 10,000 = %.1f MB (goal <= 50): %s\n", crescimento,
                crescimento <= 50 ? "met" : "NOT MET");
    return 0;
}
