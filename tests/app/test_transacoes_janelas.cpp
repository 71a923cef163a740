// The program shares the hotel's database, which runs for years: while a window of the
// program waits for the user, or the main window waits for its next tick, the program holds
// no transaction, or the server's garbage collection stops for the whole database for as
// long as the desk leaves the window open. Seen from outside, by a second attachment, as a
// database administrator sees it in the monitoring tables.
#include "../forms/ConduzirJanela.h"
#include "DmTeste.h"

#include "access/TCmdUsuario.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFDisplayGanhadores.h"
#include "app/TFMain.h"
#include "commands/TCmdPremio.h"
#include "commands/TCmdSorteio.h"
#include "db/TConexao.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "forms/TFConfSorteio.h"
#include "forms/TFCupom.h"
#include "forms/TFCupomSorteio.h"
#include "forms/TFListaPremio.h"
#include "forms/TFListaSorteio.h"
#include "forms/TJanelasPremio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QDate kHoje(2025, 6, 10);

// A second attachment to the program's database, as the database's administrator: it
// counts the transactions the program's attachment has started and not ended, each time in
// a transaction of its own (the monitoring tables are a snapshot taken at a transaction's
// first read). Every state counts: a transaction left open between statements is "idle"
// (MON$STATE 0), "active" (1) only while a statement of it runs.
class Observador {
public:
    explicit Observador(qint64 pAnexo) : fAnexo(pAnexo) {
        fConexao.SetDatabaseName(Dm().BD()->DatabaseName());
        fConexao.Params() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
        fConexao.Open();
    }
    int Ativas() {
        TTransacao t(&fConexao);
        int ativas = 0;
        {
            TQuery q(&fConexao, &t);
            ativas = TDm::GetCod(&q, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS "
                                                    "WHERE MON$ATTACHMENT_ID = %1")
                                         .arg(fAnexo))
                         .toInt();
        }
        t.Commit();
        return ativas;
    }
    // Seen from the same attachment it would count itself; seen from another user it would
    // see nothing of the program.
    int Anexos() {
        TTransacao t(&fConexao);
        TQuery q(&fConexao, &t);
        return TDm::GetCod(&q, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1 "
                                              "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION")
                                   .arg(fAnexo))
            .toInt();
    }

private:
    TConexao fConexao;
    qint64 fAnexo;
};

// Waits, turn after turn of the event loop, for the modal window named, counts the
// program's active transactions while it is up, then closes it and whatever opened it.
class Espiao {
public:
    Espiao(const char* pClasse, Observador& pObservador) : fClasse(pClasse), fObservador(pObservador) {
        Adiar();
    }
    ~Espiao() { EXPECT_TRUE(fContou) << fClasse << " never opened"; }
    std::optional<int> Ativas() const { return fAtivas; }

private:
    void Adiar() { QTimer::singleShot(0, &fContexto, [this] { Olhar(); }); }
    void Olhar() {
        QWidget* ativa = QApplication::activeModalWidget();
        if (fContou) {
            if (ativa)
                Fechar(ativa);
            return Adiar();
        }
        if (!ativa || ativa->metaObject()->className() != QByteArrayView(fClasse)) {
            if (++fVoltas < 2000)
                return Adiar();
            fContou = true;
            ADD_FAILURE() << fClasse << " did not open: "
                          << (ativa ? ativa->metaObject()->className() : "nothing is open");
            return Adiar();
        }
        if (auto* display = qobject_cast<TFDisplayGanhadores*>(ativa)) {
            const QDeadlineTimer prazo(20000); // its pictures decode off the screen's thread
            while (!display->Ocioso() && !prazo.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QCoreApplication::processEvents();
        fAtivas = fObservador.Ativas();
        fContou = true;
        Fechar(ativa);
        Adiar();
    }
    static void Fechar(QWidget* pJanela) {
        if (auto* dialogo = qobject_cast<QDialog*>(pJanela))
            dialogo->done(QDialog::Rejected);
        else
            pJanela->close();
    }

    const char* fClasse;
    Observador& fObservador;
    QObject fContexto;
    bool fContou = false;
    int fVoltas = 0;
    std::optional<int> fAtivas;
};

// The list shows its rows; the one with a cell holding the text becomes current.
template <typename T> void Escolher(T& pLista, const QString& pTexto) {
    QTableWidget* grade = pLista.Grid();
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        for (int coluna = 0; coluna < grade->columnCount(); ++coluna)
            if (grade->item(linha, coluna) && grade->item(linha, coluna)->text().trimmed() == pTexto)
                return grade->setCurrentCell(linha, 0);
    ADD_FAILURE() << "no row " << pTexto.toStdString();
}

// From the list, the row chosen and the button pressed, as the desk opens a record.
template <typename T> void PelaLista(const QString& pCodigo, const char* pBotao) {
    ConduzirJanela<T> lista([&](T& janela) {
        if (!pCodigo.isEmpty())
            Escolher(janela, pCodigo);
        janela.template findChild<QPushButton*>(QLatin1StringView(pBotao))->click();
        janela.done(QDialog::Rejected);
    });
    T::Abrir();
}

// A hotel on 10 June 2025: prizes, coupons, a draw run with its record, a manual draw due
// today, the settings, and the supervisor at the desk.
class TransacoesJanelas : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(kHoje, QTime(12, 0)));
        fDm.emplace();
        TCmdUsuario::GetInstance().SetUsuario(0);
        TJanelasPremio::Instalar();
        TCmdSorteio::SetJanelaCupom(&TFCupom::Abrir);
        for (const char* sql :
             {"INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel Serra Azul')",
              "INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR PARA DOIS')",
              "INSERT INTO premio (pre_codigo, pre_descricao) VALUES (2, 'TV LED 42')",
              "INSERT INTO cfgsorteio (cst_codigo, cst_nomeResponsavel, cst_emailResponsavel, cst_tmpatuasorteio) "
              "VALUES (1, 'Gerência', 'gerencia@hotel.com.br', 600000)",
              "INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, pre_codigo, sor_status, "
              "sor_automatico) VALUES (6, '2025-06-10 23:59:59', 6, 2025, 0, 2, 0, 0)"})
            fDm->Executar(QString::fromUtf8(sql));
        for (int c = 1; c <= 3; ++c)
            fDm->Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome) "
                                         "VALUES (%1, '2025-06-0%1', 'HÓSPEDE %1')")
                              .arg(c));
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        {
            std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
            TSorteio s(5, TSorteio::tpDiario, 1, 0, QDateTime(QDate(2025, 6, 8), QTime(23, 59, 59)), true, q.get());
            s.SorteioAutomatico();
        }
        t->Commit();
        fObservador.emplace(Dm().GetCod(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong());
    }
    void TearDown() override {
        fObservador.reset();
        TCmdSorteio::SetJanelaCupom({});
        TJanelasPremio::Desinstalar();
        TCmdUsuario::GetInstance().DesativaUsuario();
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }

    // The program's transactions counted while the window named is up.
    std::optional<int> Enquanto(const char* pJanela, const std::function<void()>& pAbrir) {
        Espiao espiao(pJanela, *fObservador);
        pAbrir();
        return espiao.Ativas();
    }

    std::optional<DmTeste> fDm;
    std::optional<Observador> fObservador;
    TRespondedorRoteiro fMsgs;
};

TEST_F(TransacoesJanelas, TheWatchingAttachmentSeesTheProgramsOne) {
    EXPECT_EQ(fObservador->Anexos(), 1) << "a second attachment in this process sees the program's";
    TTransacaoPropria aberta(Dm().GetTransaction());
    TQueryEmprestada q(Dm().GetQuery(aberta.get()));
    q->SQL() << "SELECT pre_codigo FROM premio";
    q->Open();
    q->Close();
    EXPECT_EQ(fObservador->Ativas(), 1) << "a transaction left open between statements is seen";
    aberta->Rollback();
    EXPECT_EQ(fObservador->Ativas(), 0);
}

// Every window the desk opens, opened as the program opens it, while it waits for the user.
TEST_F(TransacoesJanelas, NoWindowHoldsATransactionWhileItWaits) {
    struct Caso {
        const char* janela;
        std::function<void()> abrir;
    };
    const Caso casos[] = {
        {"TFListaSorteio", [] { TFListaSorteio::Abrir(); }},
        {"TFSelecaoSorteio", [] { PelaLista<TFListaSorteio>({}, "btnSelecao"); }},
        {"TFCadSorteio", [] { PelaLista<TFListaSorteio>({}, "btnIncluir"); }},
        {"TFCadSorteio", [] { PelaLista<TFListaSorteio>("6", "btnEditar"); }},
        {"TFAtaSorteio", [] { PelaLista<TFListaSorteio>("5", "btnVisualizar"); }},
        {"TFListaPremio", [] { TFListaPremio::Abrir(); }},
        {"TFCadPremio", [] { PelaLista<TFListaPremio>({}, "btnIncluir"); }},
        {"TFCadPremio", [] { PelaLista<TFListaPremio>("TV LED 42", "btnEditar"); }},
        {"TFLocalizar", [] { TCmdPremio().LocalizarPremio(); }},
        {"TFCupomSorteio", [] { TFCupomSorteio::Abrir(); }},
        {"TFSelCupomSorteio", [] { PelaLista<TFCupomSorteio>({}, "btnExcluir"); }},
        {"TFConfSorteio", [] { TFConfSorteio::Abrir(); }},
        {"TFDisplayGanhadores", [] { TFDisplayGanhadores::Abrir(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.janela);
        EXPECT_EQ(Enquanto(caso.janela, caso.abrir), 0);
        EXPECT_EQ(fObservador->Ativas(), 0) << "after it closed";
        fMsgs.Limpar();
    }
}

// The one deliberate hold: a manual draw's run takes the draw's row WITH LOCK before the
// question and keeps it through the coupon window, so that another desk is refused the same
// draw while the clerk types the number drawn by hand. It is that one transaction, and it
// ends with the window.
TEST_F(TransacoesJanelas, TheManualDrawsCouponWindowHoldsOnlyTheDrawsLockAndOnlyWhileUp) {
    fMsgs.Responder(TMsgs::Sim); // the run's confirmation
    EXPECT_EQ(Enquanto("TFCupom", [] { PelaLista<TFListaSorteio>("6", "btnRealizar"); }), 1);
    EXPECT_EQ(fObservador->Ativas(), 0) << "after it closed";
}

// The draw server's main window stays up for weeks, refreshing on its timer.
TEST_F(TransacoesJanelas, TheMainWindowHoldsNoneBetweenTicks) {
    TCtrlFrontSorteio front;
    TFMain principal(front);
    principal.CarregarInfoTela();
    for (int tique = 0; tique < 3; ++tique) {
        principal.Timer1Timer();
        QCoreApplication::processEvents();
        EXPECT_EQ(fObservador->Ativas(), 0) << "after tick " << tique;
    }
}

} // namespace
