// Coupon generation against its floor: guests of several nights are turned into 3,000 and
// 30,000 coupons by the "G&erar" command (TCmdCupom::GerarCupons) on the embedded engine,
// and the time is given as a ratio to a prepared parameterised INSERT of the same rows
// into a database prepared the same way, measured in the same run. Statements sent per
// coupon are counted by the generator itself. Goal: at most 3 times the floor and at most
// 1.3 statements a coupon.
#include "BancoTeste.h"
#include "commands/TCmdCupom.h"
#include "commands/TGeradorCupons.h"
#include "db/TCaminho.h"
#include "db/TConexao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/IProgresso.h"
#include "output/TMsgs.h"
#include "output/TProgresso.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kNoites = 5;
const QDate kChegada(2024, 3, 1);
const char* const kColunas =
    "cps_codigo, cps_data, cps_nome, cps_fone1, cps_fone2, cps_email, cps_endereco, cid_codigo, pes_codigo, "
    "psh_codigo, esa_codigo, cps_usuarg, cps_datarg, cps_usuckinnome, cps_documento, cps_aptonum, "
    "cps_datacheckin, cta_codigo";
constexpr int kNumColunas = 18;

// Nobody watches the run: no window, no answers but "No" to the printing offer.
class SemProgresso : public IProgresso {
public:
    void Iniciar(const QString&, int) override {}
    void Posicionar(int) override {}
    bool Cancelado() const override { return false; }
    void Terminar() override {}
};

void Executar(TQuery& q, const QString& pSql) {
    q.SQL() = QStringList{pSql};
    q.ExecSQL();
}

// The hotel's side: one stay per guest, each guest pNoites nights, arrivals a minute apart.
void PreencherHotel(TQuery& q, int pHospedes) {
    Executar(q, "INSERT INTO pais VALUES (1, 'BRASIL')");
    Executar(q, "INSERT INTO cidade VALUES (10, 'Gramado', 'RS', 1)");
    Executar(q, "INSERT INTO usuario (usu_codigo, usu_nome) VALUES (5, 'Recepção')");
    Executar(q, "INSERT INTO apto VALUES (1, '101')");
    q.SQL() = QStringList{"INSERT INTO pessoa (pes_codigo, cid_codigo, pes_nome, pes_endere, pes_fonere, pes_fonece, "
                          "pes_email, pes_cnpjf) VALUES (:c, 10, :nome, 'Rua das Flores, 100', '5133334444', "
                          "'51999998888', 'hospede@exemplo.com.br', '12345678909')"};
    for (int i = 1; i <= pHospedes; ++i) {
        q.ParamByName("c") = i;
        q.ParamByName("nome") = QStringLiteral("Hóspede %1").arg(i);
        q.ExecSQL();
    }
    q.SQL() = QStringList{"INSERT INTO estadoap VALUES (:c, 1, 5, 'O', 1)"};
    for (int i = 1; i <= pHospedes; ++i) {
        q.ParamByName("c") = i;
        q.ExecSQL();
    }
    q.SQL() = QStringList{"INSERT INTO peshosp VALUES (:c, :c, :c, :c, :entrada, :hora, :saida, 1, 0)"};
    for (int i = 1; i <= pHospedes; ++i) {
        q.ParamByName("c") = i;
        q.ParamByName("entrada") = kChegada;
        q.ParamByName("hora") = QTime(0, 0).addSecs(60 * (i % 1440)).toString("hh:mm:ss");
        q.ParamByName("saida") = kChegada.addDays(kNoites);
        q.ExecSQL();
    }
    q.Transaction()->Commit();
}

// A fresh hotel database with the program's data module connected to it.
struct Hotel {
    explicit Hotel(int pHospedes) {
        TCaminho::FixarPrograma(banco.Pasta());
        TCaminho::FixarSistema(banco.Pasta() + "/sistema");
        TCaminho::FixarDados(banco.Pasta());
        dm = std::make_unique<TDm>();
        if (!dm->ConectarBancoKVEX())
            std::fprintf(stderr, "could not connect to %s\n", qPrintable(banco.Arquivo()));
        std::unique_ptr<TQuery> q(dm->GetQuery());
        PreencherHotel(*q, pHospedes);
        TConfigSorteio::GetInstance();
    }
    ~Hotel() {
        TConfigSorteio::LiberarDaMemoria();
        dm.reset();
        TCaminho::FixarPrograma({});
        TCaminho::FixarSistema({});
        TCaminho::FixarDados({});
    }
    BancoTeste banco;
    std::unique_ptr<TDm> dm;
};

using TLinhas = std::vector<std::vector<QVariant>>;

// The stored coupons as the floor will insert them again, checking on the way that the
// numbers rise with the arrivals and that every guest got his nights.
TLinhas LerCupons(int pCupons, bool& pOrdemOk) {
    std::unique_ptr<TQuery> q(Dm().GetQuery());
    q->SQL() = QStringList{QStringLiteral("SELECT %1 FROM cupomsorteio ORDER BY cps_codigo").arg(kColunas)};
    q->Open();
    TLinhas linhas;
    QDateTime ultimaChegada;
    pOrdemOk = true;
    for (; !q->Eof(); q->Next()) {
        std::vector<QVariant> l;
        for (int i = 0; i < kNumColunas; ++i)
            l.push_back(q->Fields(i).AsVariant());
        const QDateTime chegada = q->Fields(16).AsDateTime();
        pOrdemOk = pOrdemOk && (!ultimaChegada.isValid() || chegada >= ultimaChegada);
        ultimaChegada = chegada;
        linhas.push_back(std::move(l));
    }
    q->Close();
    pOrdemOk = pOrdemOk && int(linhas.size()) == pCupons;
    return linhas;
}

// The floor: the same rows through one prepared parameterised INSERT, one transaction.
qint64 InserirChao(const TLinhas& pLinhas, int pHospedes) {
    BancoTeste banco;
    TConexao conexao;
    conexao.SetDatabaseName(banco.Arquivo());
    conexao.Params() = Dm().BD()->Params();
    conexao.Open();
    TTransacao trans(&conexao);
    trans.Params() = TDm::GetParamsTransaction(false);
    qint64 ns = 0;
    {
        TQuery q(&conexao, &trans);
        PreencherHotel(q, pHospedes);
        QStringList params;
        for (const QString& c : QString::fromLatin1(kColunas).split(QStringLiteral(", ")))
            params << u':' + c;
        q.SQL() = QStringList{QStringLiteral("INSERT INTO cupomsorteio (%1) VALUES (%2)").arg(kColunas, params.join(", "))};
        const QStringList nomes = QString::fromLatin1(kColunas).split(QStringLiteral(", "));
        QElapsedTimer t;
        t.start();
        for (const auto& linha : pLinhas) {
            for (int i = 0; i < kNumColunas; ++i)
                q.ParamByName(nomes[i]) = linha[size_t(i)].typeId() == QMetaType::QDateTime
                                              ? QVariant(linha[size_t(i)].toDateTime().toString("yyyy-MM-dd hh:mm:ss"))
                                              : linha[size_t(i)];
            q.ExecSQL();
        }
        trans.Commit();
        ns = t.nsecsElapsed();
    }
    conexao.Close();
    return ns;
}

// Statements the generator sends for this hotel, from a run of its own.
double ComandosPorCupom(int pHospedes) {
    Hotel hotel(pHospedes);
    std::unique_ptr<TTransacao> trans(Dm().GetTransaction());
    TQuery selecao(Dm().BD(), trans.get());
    TQuery gravacao(Dm().BD(), trans.get());
    TGeradorCupons gerador(&selecao, &gravacao);
    TGenericList<TCupomSorteio> cupons;
    gerador.Travar();
    gerador.Gerar(0, 7, false, cupons);
    trans->Commit();
    return cupons.IsEmpty() ? 0 : double(gerador.Comandos()) / cupons.Count();
}

std::map<int, double> gRazao;

void BM_GerarCupons(benchmark::State& state) {
    const int cupons = int(state.range(0));
    const int hospedes = cupons / kNoites;
    qint64 nsGeracao = 0;
    qint64 nsChao = 0;
    bool ordemOk = true;
    for (auto _ : state) {
        state.PauseTiming();
        TLinhas linhas;
        {
            Hotel hotel(hospedes);
            TRespondedorRoteiro roteiro;
            roteiro.Responder(TMsgs::Nao);
            QElapsedTimer t;
            state.ResumeTiming();
            t.start();
            TCmdCupom().GerarCupons(0, 7, false);
            nsGeracao += t.nsecsElapsed();
            state.PauseTiming();
            bool ok = false;
            linhas = LerCupons(cupons, ok);
            ordemOk = ordemOk && ok && roteiro.Pedidos().size() == 1;
            nsChao += InserirChao(linhas, hospedes);
        }
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    const double razao = double(nsGeracao) / double(nsChao);
    gRazao[cupons] = razao;
    state.counters["ratio_to_insert"] = razao;
    state.counters["generate_ms"] = double(nsGeracao) / n / 1e6;
    state.counters["insert_ms"] = double(nsChao) / n / 1e6;
    state.counters["stmts_per_coupon"] = ComandosPorCupom(hospedes);
    state.counters["values_ok"] = ordemOk ? 1 : 0;
    if (!ordemOk)
        state.SkipWithError("coupons missing or numbers out of arrival order");
}

BENCHMARK(BM_GerarCupons)->Arg(3000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GerarCupons)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SemProgresso semProgresso;
    TProgresso::SetProgresso(&semProgresso);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [cupons, razao] : gRazao)
        std::printf("GerarCupons %d coupons: %.2f x the prepared INSERT (goal <= 3)\n", cupons, razao);
    return 0;
}
