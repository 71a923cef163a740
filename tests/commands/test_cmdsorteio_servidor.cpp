#include "PastaTeste.h"
#include "ServidorSMTPTeste.h"
#include "ServidorTeste.h"
#include "commands/TCmdSorteio.h"
#include "db/TCaminho.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/ESorteioRecusado.h"
#include "records/TAuditoriaSorteio.h"
#include "records/TConfigSorteio.h"
#include "records/TSorteio.h"
#include "records/TTabelasSorteio.h"
#include "util/TRelogio.h"

#include <QJsonArray>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

// Two desks on one Firebird server: the program's connection (TDm, as at a desk) and a
// second connection of its own, on another thread, standing for the other desk or the
// draw server. The other desk's run holds its commit for a while; the program's run must
// never pick the same coupon, and one draw never gets two winners.
namespace {
constexpr int kRetencaoMs = 2000;

class SorteioServidor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ServidorTeste::Disponivel()) << "the Firebird server fixture is not running";
        fSmtp = ServidorSMTPTeste::Abrir("plano");
        ASSERT_TRUE(fSmtp) << "the SMTP fixture is not running";
        fBanco = ServidorTeste::PastaBancos() + "/" + ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao());
        ServidorTeste::CriarUsuario(fBanco, TCredenciais::UsuarioAplicacao(), TCredenciais::SenhaAplicacao());
        ServidorTeste::ApagarUsuario(fBanco, TCredenciais::UsuarioAntigo());
        ServidorTeste::ProgramaEm(fPasta, fBanco);
        fDm.emplace();
        ASSERT_TRUE(fDm->ConectarBancoKVEX()) << fDm->GetDataBaseName().toStdString() << " " << (fDm->ErroConexao() ? fDm->ErroConexao()->Mensagem().toStdString() : std::string("sem erro"));
        TRelogio::Fixar(QDateTime(QDate(2025, 6, 10), QTime(12, 0)));
        fDestino = QString("gerencia-%1@hotel.com").arg(QDateTime::currentMSecsSinceEpoch());
        for (const QString& sql :
             {QString("INSERT INTO cfg (cfg_codigo, cfg_smtp, cfg_portasmtp, cfg_smtpssl, cfg_emailremetente) "
                      "VALUES (1, '127.0.0.1', %1, 0, 'sorteio@hotel.com')")
                  .arg(fSmtp->Porta()),
              QString("INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel')"),
              QString("INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel) "
                      "VALUES (1, 'Gerência', '%1')")
                  .arg(fDestino),
              QString("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR')"),
              QString("INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 1, '2025-06-12')")})
            Executar(sql);
        TTabelasSorteio::Garantir(*Dm().BD());
    }
    void TearDown() override {
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        ServidorTeste::ProgramaDeVolta();
        TRelogio::Liberar();
    }
    void Executar(const QString& pSql) {
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        {
            std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
            q->SQL() << pSql;
            q->ExecSQL();
        }
        t->Commit();
    }
    // Coupons pPrimeiro.. of day pDia of June 2025.
    void Cupons(int pPrimeiro, int pQuantidade, int pDia) {
        for (int c = pPrimeiro; c < pPrimeiro + pQuantidade; ++c)
            Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, psh_codigo, esa_codigo) "
                             "VALUES (%1, '2025-06-%2', 'HÓSPEDE %1', 1, 1)")
                         .arg(c)
                         .arg(pDia, 2, 10, QChar('0')));
    }
    // An automatic daily draw over day pDia of June 2025.
    void Sorteio(int pCodigo, int pDia) {
        Executar(QString("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, "
                         "sor_status, sor_automatico, sor_pretirado) VALUES (%1, '2025-06-%2 23:59:59', 6, 2025, 0, "
                         "1, 0, 1, 0)")
                     .arg(pCodigo)
                     .arg(pDia, 2, 10, QChar('0')));
    }
    int Ganhador(int pCodigo) {
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        return TDm::GetCod(q.get(), QString("SELECT COALESCE(cps_codgan, 0) FROM sorteio WHERE sor_codigo = %1")
                                        .arg(pCodigo))
            .toInt();
    }
    bool Confere(int pCodigo) {
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        const TAuditoriaSorteio::TResultado r = TAuditoriaSorteio::Verificar(*q, pCodigo);
        EXPECT_TRUE(r.confere) << r.linhas.join('\n').toStdString();
        return r.confere;
    }
    // The other desk: its own connection to the server, on a thread of its own.
    std::unique_ptr<TConexao> OutraMesa() {
        auto c = std::make_unique<TConexao>();
        c->SetDatabaseName(ServidorTeste::Host() + ":" + fBanco);
        c->Params() << "user_name=" + TCredenciais::UsuarioAplicacao()
                    << "password=" + TCredenciais::SenhaAplicacao() << "lc_ctype=UTF8";
        c->Open();
        return c;
    }
    // On the other desk: runs automatic draw pCodigo, reports its winner, holds the commit.
    std::thread RealizarRetendo(int pCodigo, std::promise<int>& pVencedor) {
        return std::thread([this, pCodigo, &pVencedor] {
            try {
                std::unique_ptr<TConexao> c = OutraMesa();
                TTransacao t(c.get());
                t.Params() = TDm::GetParamsTransaction(false);
                int vencedor = 0;
                {
                    TQuery q(c.get(), &t);
                    TCmdSorteio::Reservar(t, pCodigo, TCmdSorteio::opRealizar);
                    TSorteio s(pCodigo, &q);
                    s.Carregar();
                    vencedor = s.SorteioAutomatico();
                }
                pVencedor.set_value(vencedor);
                QThread::msleep(kRetencaoMs);
                t.Commit();
            } catch (...) {
                pVencedor.set_exception(std::current_exception());
            }
        });
    }
    QList<QJsonObject> Avisos(int pCodigo) {
        QList<QJsonObject> doSorteio;
        for (const QJsonObject& m : fSmtp->Recebidas(fDestino))
            for (const QJsonValue& par : m.value("cabecalhos").toArray())
                if (par[0].toString().compare("Subject", Qt::CaseInsensitive) == 0 &&
                    par[1].toString().endsWith(QString("Nº %1").arg(pCodigo)))
                    doSorteio << m;
        return doSorteio;
    }

    PastaTeste fPasta;
    QString fBanco;
    QString fDestino;
    std::optional<ServidorSMTPTeste> fSmtp;
    std::optional<TDm> fDm;
    TRespondedorRoteiro fMsgs;
};
} // namespace

// With one coupon the draw run second has nothing left to win; with two it must take the
// other one. Before runs were serialised both draws named the coupon the first had picked.
TEST_F(SorteioServidor, TwoDrawsRunAtOnceNeverShareAWinner) {
    for (const int cupons : {1, 2}) {
        SCOPED_TRACE(cupons);
        const int dia = cupons, primeiro = 10 * cupons, segundo = primeiro + 1;
        Cupons(100 * cupons, cupons, dia);
        Sorteio(primeiro, dia);
        Sorteio(segundo, dia);
        std::promise<int> escolhido;
        std::thread outra = RealizarRetendo(primeiro, escolhido);
        const int vencedorOutra = escolhido.get_future().get();
        TCmdSorteio().RealizarSorteio(segundo);
        outra.join();
        EXPECT_GT(vencedorOutra, 0);
        EXPECT_EQ(Ganhador(primeiro), vencedorOutra);
        if (cupons == 1)
            EXPECT_EQ(Ganhador(segundo), 0) << "the only coupon was taken by the run that held its commit";
        else
            EXPECT_EQ(Ganhador(segundo), 401 - vencedorOutra) << "the other coupon";
        EXPECT_TRUE(fMsgs.Pedidos().isEmpty()) << "the run waited instead of refusing";
        Confere(primeiro);
        Confere(segundo);
    }
}

// The same draw from two desks: the desk that holds it runs it and mails its winner; the
// other is told the draw is being run elsewhere, and afterwards that it was run. One
// winner, one notice, naming it.
TEST_F(SorteioServidor, TheSameDrawFromTwoPlacesHasExactlyOneWinnerTheOneMailed) {
    Cupons(1, 3, 8);
    Sorteio(9, 8);
    Sorteio(10, 8);
    // A run of draw 9 elsewhere keeps the program's run of draw 10 waiting for its turn,
    // holding draw 10 meanwhile.
    std::promise<int> nove;
    std::thread outra = RealizarRetendo(9, nove);
    const int vencedorNove = nove.get_future().get();
    std::promise<QString> recusa;
    std::thread terceira([&] {
        QThread::msleep(kRetencaoMs / 4);
        try {
            std::unique_ptr<TConexao> c = OutraMesa();
            TTransacao t(c.get());
            TCmdSorteio::Reservar(t, 10, TCmdSorteio::opRealizar);
            recusa.set_value("draw 10 was free while the program was running it");
        } catch (const ESorteioRecusado& e) {
            recusa.set_value(e.Mensagem());
        } catch (const std::exception& e) {
            recusa.set_value(QString::fromUtf8(e.what()));
        }
    });
    TCmdSorteio().RealizarSorteio(10);
    terceira.join();
    outra.join();
    EXPECT_EQ(recusa.get_future().get(), "O sorteio nº 10 está sendo realizado ou alterado em outro computador.\r"
                                         "Aguarde alguns instantes e tente novamente.");
    const int vencedor = Ganhador(10);
    EXPECT_GT(vencedor, 0);
    EXPECT_NE(vencedor, vencedorNove);
    fMsgs.Limpar();
    TCmdSorteio().RealizarSorteio(10);
    ASSERT_EQ(fMsgs.Pedidos().size(), 1);
    EXPECT_EQ(fMsgs.Pedidos()[0].Texto, "O sorteio nº 10 não pode ser realizado: ele já foi realizado.");
    EXPECT_EQ(Ganhador(10), vencedor);
    QList<QJsonObject> avisos;
    for (int i = 0; i < 100 && avisos.isEmpty(); ++i, QThread::msleep(50))
        avisos = Avisos(10);
    ASSERT_EQ(avisos.size(), 1);
    const QString html = avisos[0].value("partes").toArray().at(0).toObject().value("texto").toString();
    EXPECT_TRUE(html.contains(QString("<p>Nº Cupom: %1</p>").arg(vencedor))) << html.toStdString();
    Confere(10);
}
