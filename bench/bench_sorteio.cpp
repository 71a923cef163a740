// The automatic draw against its floor: on a hotel database of 1,000,000 coupons, a monthly
// draw whose month holds about 130,000 valid coupons is run, and the time is given as a
// ratio to SELECT COUNT(*) of the same valid-coupon query, measured in the same run. The
// draw fetches every valid coupon to count them before moving to the chosen one, so it
// cannot beat the count; the goal is at most 1.5 times it.
#include "BancoTeste.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TSorteio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kCupons = 1000000;
constexpr int kCuponsPorEstada = 5;
constexpr int kCuponsPorDia = 4350;  // 1,000,000 coupons from 01/01/2024 to mid-August
constexpr int kEstadaSaiuAntes = 25; // one stay in 25 left before its coupons' night
const QDate kInicio(2024, 1, 1);
const QDateTime kMarco2024(QDate(2024, 3, 1), QTime(0, 0));
constexpr int kSorteio = 900;

QString Pasta() {
    return QStringLiteral(KVEX_BENCH_DADOS);
}
QString Banco() {
    return Pasta() + "/kvex.fdb";
}
QString Pronto() {
    return Banco() + ".pronto";
}

void Executar(TQuery& q, const QString& pSql) {
    q.SQL() = QStringList{pSql};
    q.ExecSQL();
}

void InserirEstadas(TQuery& q) {
    q.SQL() = QStringList{"INSERT INTO peshosp (psh_codigo, esa_codigo, pes_codigo, psh_dataou) "
                          "VALUES (:psh, :psh, :psh, :saida)"};
    for (int e = 1; e <= kCupons / kCuponsPorEstada; ++e) {
        const QDate noite = kInicio.addDays((e - 1) * kCuponsPorEstada / kCuponsPorDia);
        q.ParamByName("psh") = e;
        q.ParamByName("saida") = e % kEstadaSaiuAntes == 0 ? noite.addDays(-1) : noite.addDays(3);
        q.ExecSQL();
    }
}

void InserirCupons(TQuery& q) {
    q.SQL() =
        QStringList{"INSERT INTO cupomsorteio (cps_codigo, psh_codigo, esa_codigo, pes_codigo, cps_data, "
                    "cps_nome) VALUES (:cps, :psh, :psh, :psh, :noite, 'Hóspede')"};
    for (int c = 1; c <= kCupons; ++c) {
        q.ParamByName("cps") = c;
        q.ParamByName("psh") = (c - 1) / kCuponsPorEstada + 1;
        q.ParamByName("noite") = kInicio.addDays((c - 1) / kCuponsPorDia);
        q.ExecSQL();
    }
}

// Earlier draws of the month whose winners are no longer valid.
void InserirSorteiosAnteriores(TQuery& q) {
    Executar(q, "INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'TV')");
    for (int s = 1; s <= 30; ++s)
        Executar(q, QStringLiteral(
                        "INSERT INTO sorteio (sor_codigo, pre_codigo, cps_codgan, sor_status, sor_tipo) "
                        "VALUES (%1, 1, %2, 1, 0)")
                        .arg(s)
                        .arg(60 * kCuponsPorDia + s * 101));
}

void Preencher(TDm& dm) {
    std::fprintf(stderr, "making the benchmark database (about a minute)...\n");
    std::unique_ptr<TQuery> q(dm.GetQuery());
    InserirEstadas(*q);
    InserirCupons(*q);
    InserirSorteiosAnteriores(*q);
    q->Transaction()->Commit();
    Executar(*q, "SET STATISTICS INDEX ix_cupomsorteio_data");
    q->Transaction()->Commit();
    QFile(Pronto()).open(QIODevice::WriteOnly);
}

// Connects as the program does, to the database in the benchmark folder, making it first.
std::unique_ptr<TDm> Conectar() {
    QDir().mkpath(Pasta());
    qputenv("KVEX_TEST_DATA", Pasta().toUtf8());
    const bool novo = !QFile::exists(Pronto());
    if (novo) {
        QFile::remove(Banco());
        QFile::copy(BancoTeste::Modelo(), Banco());
        QFile::setPermissions(Banco(), QFile::ReadOwner | QFile::WriteOwner);
    }
    TCaminho::FixarPrograma(Pasta());
    TCaminho::FixarSistema(Pasta() + "/sistema");
    auto dm = std::make_unique<TDm>();
    if (!dm->ConectarBancoKVEX())
        return nullptr;
    if (novo)
        Preencher(*dm);
    return dm;
}

double gContagemMs = 0;
double gSorteioMs = 0;

QStringList ScriptContagem() {
    TSorteio s(kSorteio, TSorteio::tpMensal, 1, 0, kMarco2024, true, nullptr);
    return QStringList{"SELECT COUNT(*) FROM ("} + s.ScriptCuponsValidos() + QStringList{")"};
}

void BM_ContagemCuponsValidos(benchmark::State& state) {
    std::unique_ptr<TQuery> q(Dm().GetQuery());
    q->SQL() = ScriptContagem();
    qint64 ns = 0;
    int validos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        q->Open();
        validos = q->Fields(0).AsInteger();
        q->Close();
        ns += t.nsecsElapsed();
    }
    gContagemMs = double(ns) / 1e6 / double(state.iterations());
    state.counters["valid_coupons"] = validos;
    q->Transaction()->Rollback();
}

void BM_SorteioAutomatico(benchmark::State& state) {
    qint64 ns = 0;
    int vencedor = 0;
    for (auto _ : state) {
        TSorteio s(kSorteio, TSorteio::tpMensal, 1, 0, kMarco2024, true, nullptr);
        QElapsedTimer t;
        t.start();
        vencedor = s.SorteioAutomatico();
        ns += t.nsecsElapsed();
        state.PauseTiming();
        // Each draw starts from the same state: the winner is given back.
        Dm().Trans1()->Rollback();
        state.ResumeTiming();
    }
    gSorteioMs = double(ns) / 1e6 / double(state.iterations());
    state.counters["winner"] = vencedor;
    if (gContagemMs > 0)
        state.counters["ratio_to_count"] = gSorteioMs / gContagemMs;
}

BENCHMARK(BM_ContagemCuponsValidos)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_SorteioAutomatico)->Unit(benchmark::kMillisecond)->Iterations(8);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::unique_ptr<TDm> dm = Conectar();
    if (!dm) {
        std::fprintf(stderr, "could not connect to %s\n", qPrintable(Banco()));
        return 1;
    }
    {
        // Bring the pages into the cache before either measurement.
        std::unique_ptr<TQuery> q(dm->GetQuery());
        q->SQL() = ScriptContagem();
        q->Open();
        q->Close();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gContagemMs > 0 && gSorteioMs > 0)
        std::printf("SorteioAutomatico %.1f ms / COUNT(*) %.1f ms = %.2f (goal <= 1.50)\n", gSorteioMs,
                    gContagemMs, gSorteioMs / gContagemMs);
    return 0;
}
