// Printing runs of coupons under real conditions: a print server at its job limit with a
// slow printer, a server that never answers, one that refuses the connection, a clerk who
// cancels, and the offer to send again what was left out.
#include "../output/ImpressoraTeste.h"
#include "DmTeste.h"
#include "PastaTeste.h"

#include "commands/TCmdCupom.h"
#include "commands/TLayoutCupom.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "output/IProgresso.h"
#include "output/TEnvioImpressora.h"
#include "output/TImpressoraNaoFiscal.h"
#include "output/TMsgs.h"
#include "output/TProgresso.h"
#include "output/TRAWPrinter.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kCupons = 50;
const QString kServidor = QStringLiteral("cups_poucos");

// Stops the run when it reaches a given coupon, as the clerk's "Cancelar" would.
class ProgressoCancelavel : public IProgresso {
public:
    void Iniciar(const QString&, int) override {}
    void Posicionar(int pPosicao) override { posicao = pPosicao; }
    bool Cancelado() const override { return pararEm > 0 && posicao >= pararEm; }
    void Terminar() override {}
    int posicao = 0;
    int pararEm = 0;
};

// The numbers of the coupons in a stream of printouts, in the order they came.
QList<int> Numeros(const QByteArray& pBytes) {
    QList<int> numeros;
    static const QRegularExpression cupom(QStringLiteral("CUPOM N (\\d+) "));
    for (auto it = cupom.globalMatch(QString::fromLatin1(pBytes)); it.hasNext();)
        numeros << it.next().captured(1).toInt();
    return numeros;
}

QList<int> DeAte(int pDe, int pAte) {
    QList<int> n;
    for (int i = pDe; i <= pAte; ++i)
        n << i;
    return n;
}

class ImpressaoEmLote : public ::testing::Test {
protected:
    void SetUp() override {
        TProgresso::SetProgresso(&progresso);
        TIni::Write(db.Ini(), "IMPRESSORA_NAO_FISCAL", "FABRICANTE", "ELGIN");
        for (int c = 1; c <= kCupons; ++c)
            db.Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, pes_codigo, esa_codigo) "
                                       "VALUES (%1, '2024-03-01', 'HOSPEDE %1', 1, 1)")
                            .arg(c));
    }
    void TearDown() override {
        TEnvioImpressora::SetPorTrabalho(100);
        TRAWPrinter::SetTempoLimite(10000);
        TProgresso::SetProgresso(nullptr);
        TConfigSorteio::LiberarDaMemoria();
    }
    void Impressora(const QString& pNome) { TIni::Write(db.Ini(), "CFG", "IMPGOF", pNome); }
    // What the printer must get for these coupons: each one's printout, in order.
    QByteArray Esperado(int pDe, int pAte) {
        TQueryEmprestada qry(Dm().GetQuery());
        TLayoutCupom layout(qry.get());
        const QString corte = TImpressoraNaoFiscal::Guilhotina();
        QByteArray bytes;
        for (int c = pDe; c <= pAte; ++c) {
            TCupomSorteio cupom(c, nullptr);
            cupom.Carregar();
            bytes += TLayoutCupom::Bytes(layout.Montar(cupom), corte);
        }
        return bytes;
    }
    QStringList Textos() const {
        QStringList t;
        for (const TPedidoMsg& p : roteiro.Pedidos())
            t << p.Texto;
        return t;
    }

    DmTeste db;
    TRespondedorRoteiro roteiro;
    ProgressoCancelavel progresso;
};

// Five coupons a job make ten jobs for fifty coupons, twice the server's limit; the printer
// takes a job only every 300 ms, so the queue fills up and the run must wait for it.
TEST_F(ImpressaoEmLote, ARunPastTheServersJobLimitArrivesWholeAndInOrder) {
    EXIGIR_CUPS_EM(kServidor);
    ImpressoraTeste fila(kServidor);
    ASSERT_TRUE(fila.Criada());
    fila.ReceberDevagar(300);
    Impressora(fila.Nome());
    TEnvioImpressora::SetPorTrabalho(5);

    TCmdCupom().ImprimirFaixa(1, kCupons);
    EXPECT_EQ(Textos(), QStringList());
    const QList<QByteArray> trabalhos = fila.Recebidos(kCupons / 5);
    ASSERT_EQ(trabalhos.size(), kCupons / 5);
    QByteArray tudo;
    for (const QByteArray& t : trabalhos)
        tudo += t;
    EXPECT_EQ(tudo, Esperado(1, kCupons));

    // The limit was met: the server did refuse jobs while the run went on.
    QFile log(PastaDadosTeste() + u'/' + kServidor + QStringLiteral("/log/error_log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("client-error-not-possible for Create-Job"));
}

// A stand-in for a print server on loopback: one that accepts connections and never
// answers, or a port where nothing listens.
class ServidorFalso {
public:
    explicit ServidorFalso(bool pEscutar) {
        fSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t t = sizeof e;
        ::bind(fSocket, reinterpret_cast<sockaddr*>(&e), sizeof e);
        ::getsockname(fSocket, reinterpret_cast<sockaddr*>(&e), &t);
        fPorta = ntohs(e.sin_port);
        if (!pEscutar) {
            ::close(fSocket);
            fSocket = -1;
            return;
        }
        ::listen(fSocket, 16);
        fAceitar = std::thread([this] {
            while (!fParar) {
                pollfd espera{fSocket, POLLIN, 0};
                if (::poll(&espera, 1, 50) == 1)
                    fConexoes << ::accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
            }
        });
    }
    ~ServidorFalso() {
        fParar = true;
        if (fAceitar.joinable())
            fAceitar.join();
        for (int c : fConexoes)
            ::close(c);
        if (fSocket >= 0)
            ::close(fSocket);
    }
    QByteArray Endereco() const { return "127.0.0.1:" + QByteArray::number(fPorta); }

private:
    int fSocket = -1;
    int fPorta = 0;
    std::atomic<bool> fParar{false};
    std::thread fAceitar;
    QList<int> fConexoes;
};

struct CasoFalha {
    const char* nome;
    int servidor; // 0: silent server, 1: closed port, 2: the test scheduler
    const char* impressora;
    QString motivo;
};

void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class FalhaImpressora : public ImpressaoEmLote, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaImpressora, ReturnsWithinTheLimitSaysWhyAndWhichCouponsWithTheEventLoopTurning) {
    const CasoFalha& c = GetParam();
    std::optional<ServidorFalso> falso;
    if (c.servidor == 2) {
        EXIGIR_CUPS_EM(kServidor);
    } else {
        falso.emplace(c.servidor == 0);
        qputenv("CUPS_SERVER", falso->Endereco());
    }
    TRAWPrinter::SetTempoLimite(1000);
    Impressora(QString::fromLatin1(c.impressora));
    QTimer relogio;
    int tiques = 0;
    QObject::connect(&relogio, &QTimer::timeout, [&tiques] { ++tiques; });
    relogio.start(20);
    QElapsedTimer tempo;
    tempo.start();

    TCmdCupom().ImprimirFaixa(1, 20);
    const qint64 gasto = tempo.elapsed();
    EXPECT_EQ(Textos(), QStringList{c.motivo + QStringLiteral("\r\nCupons não impressos: 1 a 20\r\n"
                                                              "Deseja imprimi-los novamente?")});
    // A guard against a wait without a bound (it used to be minutes), not a measure.
    EXPECT_LT(gasto, 15000);
    if (c.servidor == 0) {
        EXPECT_GT(tiques, 10) << "the window froze while the server was silent";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TImpressaoCupons, FalhaImpressora,
    ::testing::Values(
        CasoFalha{"ServidorMudo", 0, "fila", QStringLiteral("A impressora \"fila\" não está respondendo.")},
        CasoFalha{"PortaFechada", 1, "fila", QStringLiteral("A impressora \"fila\" não está respondendo.")},
        CasoFalha{"ServidorMudoSemNome", 0, "", QStringLiteral("O servidor de impressão não está respondendo.")},
        // The second scheduler never gets a default destination.
        CasoFalha{"SemImpressoraNemPadrao", 2, "",
                  QStringLiteral("Nenhuma impressora foi informada no KVEX.INI (IMPGOF) e não há impressora padrão.")}),
    [](const auto& info) { return std::string(info.param.nome); });

// The clerk mends the printer's name while the question is on the screen and says Yes:
// the coupons left out go out.
class RespondeConsertando : public IRespondedorMsgs {
public:
    RespondeConsertando(std::function<void()> pConsertar) : fConsertar(std::move(pConsertar)) {
        fAnterior = TMsgs::Respondedor();
        TMsgs::SetRespondedor(this);
    }
    ~RespondeConsertando() override { TMsgs::SetRespondedor(fAnterior); }
    int Mensagem(const TPedidoMsg& p) override {
        textos << p.Texto;
        fConsertar();
        return textos.size() == 1 ? TMsgs::Sim : TMsgs::Nao;
    }
    bool Valor(const TPedidoMsg&, QString&) override { return false; }
    QStringList textos;

private:
    std::function<void()> fConsertar;
    IRespondedorMsgs* fAnterior;
};

TEST_F(ImpressaoEmLote, TheCouponsLeftOutAreSentAgainWhenTheClerkSaysSo) {
    EXIGIR_CUPS_EM(kServidor);
    ImpressoraTeste fila(kServidor);
    ASSERT_TRUE(fila.Criada());
    Impressora(ImpressoraTeste::NomeInexistente());
    RespondeConsertando clerk([&] { Impressora(fila.Nome()); });
    TCmdCupom().ImprimirFaixa(3, 12);
    EXPECT_EQ(clerk.textos, QStringList{QStringLiteral("A impressora \"%1\" não foi encontrada.\r\n"
                                                       "Cupons não impressos: 3 a 12\r\n"
                                                       "Deseja imprimi-los novamente?")
                                            .arg(ImpressoraTeste::NomeInexistente())});
    EXPECT_EQ(fila.ProximoTrabalho().value_or(QByteArray()), Esperado(3, 12));
}

// Cancelled halfway: whatever reached the printer and the numbers told as not printed
// make up the run exactly, in order, with nothing twice.
TEST_F(ImpressaoEmLote, ACancelledRunTellsExactlyWhatWasNotPrinted) {
    EXIGIR_CUPS_EM(kServidor);
    ImpressoraTeste fila(kServidor);
    ASSERT_TRUE(fila.Criada());
    fila.ReceberDevagar(50);
    Impressora(fila.Nome());
    TEnvioImpressora::SetPorTrabalho(5);
    progresso.pararEm = 23;

    TCmdCupom().ImprimirFaixa(1, kCupons);
    ASSERT_EQ(Textos().size(), 1);
    static const QRegularExpression aviso(QStringLiteral("^Impressão cancelada.\r\nCupons não impressos: (\\d+) a 50$"));
    const auto m = aviso.match(Textos()[0]);
    ASSERT_TRUE(m.hasMatch()) << Textos()[0].toStdString();
    const int primeiro = m.captured(1).toInt();
    EXPECT_LE(primeiro, 23);
    EXPECT_EQ((primeiro - 1) % 5, 0) << "whole jobs reach the printer";
    QByteArray tudo;
    for (const QByteArray& t : fila.Recebidos((primeiro - 1) / 5, 10000))
        tudo += t;
    EXPECT_EQ(Numeros(tudo), DeAte(1, primeiro - 1));
}

} // namespace
