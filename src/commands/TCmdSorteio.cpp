/*
 * Carries out the draw operations: create, edit, delete, cancel, mark the prize collected, and
 * run. Each works inside a transaction that commits when the steps succeed and rolls back when
 * they throw. Every operation on an existing draw first calls Reservar, which locks the draw row
 * and throws ESorteioOcupado when another transaction holds it, the row is gone, or the draw's
 * status forbids the operation. A run goes from Rodar through Reservar and loading the draw to
 * Realizar. Automatic draws go through TSorteio::SorteioAutomatico, record a winner notice and
 * commit before it is sent. Manual draws need the operator's confirmation and the coupon window
 * installed by SetJanelaCupom. RealizarSorteioAuto waits for the configured time of day, then runs
 * the oldest due automatic draw.
 */
#include "commands/TCmdSorteio.h"

#include "commands/TAvisoGanhador.h"
#include "db/EBancoDados.h"
#include "db/TCausaBD.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "records/ESorteioRecusado.h"
#include "records/TConfigSorteio.h"
#include "records/TSorteio.h"
#include "records/TTabelasSorteio.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <memory>

namespace {
// Empty until the windows layer installs it; while it is empty, every manual run is rolled back by
// Realizar.
TCmdSorteio::TJanelaCupom gJanelaCupom;

// The hotel's limit as a time of day; a missing or NULL setting is midnight.
QTime LimiteDoDia(TQuery& q) {
    // Reads the configured time of day that automatic draws wait for.
    q.SQL() = QStringList{QStringLiteral("SELECT con_valor"), QStringLiteral("FROM configuracaovalor"),
                          QStringLiteral(" WHERE con_nome = ") + TSQL::ToStr(QStringLiteral("LIMITE_PERIODO_CORTESIA"))};
    q.Open();
    const QString valor = q.Fields(0).IsNull() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    if (valor.isEmpty())
        return QTime(0, 0);
    // The forms are tried in order, so seconds are optional and a one-digit hour such as 8:30 is
    // accepted by a later form.
    for (const char* formato : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime hora = QTime::fromString(valor, QLatin1String(formato));
        if (hora.isValid())
            return hora;
    }
    // A value none of the forms reads stops the automatic run with EConversao, rather than
    // guessing a limit.
    throw EConversao(QStringLiteral("'%1' não é um horário válido").arg(valor));
}

// Indexed by TOperacao in Recusa, so its order must follow the enum's; the opRetirarPremio message
// never reads it.
const char* const kVerbos[] = {"realizado", "cancelado", "alterado", "excluído", ""};

// Why the draw no longer allows the operation, or empty when it does.
QString Impedimento(TCmdSorteio::TOperacao pOperacao, int pStatus, int pGanhador, bool pRetirado) {
    // Collecting a prize needs a draw that was run (status 1), not cancelled (status 2), with a
    // winning coupon, whose prize is not yet collected. Status 1 with no winner gives "o sorteio
    // não teve ganhador".
    if (pOperacao == TCmdSorteio::opRetirarPremio) {
        if (pStatus == 0)
            return QStringLiteral("o sorteio ainda não foi realizado");
        if (pStatus == 2)
            return QStringLiteral("o sorteio foi cancelado");
        if (pGanhador <= 0)
            return QStringLiteral("o sorteio não teve ganhador");
        return pRetirado ? QStringLiteral("o prêmio já foi retirado") : QString();
    }
    // Every other operation needs a draw not yet run. A status-0 row that already has a winning
    // coupon is refused as well.
    if (pStatus == 1)
        return QStringLiteral("ele já foi realizado");
    if (pStatus == 2)
        return QStringLiteral("ele foi cancelado");
    if (pStatus != 0 || pGanhador > 0)
        return QStringLiteral("ele já tem um cupom ganhador");
    return {};
}

QString Recusa(TCmdSorteio::TOperacao pOperacao, int pSorCodigo, const QString& pMotivo) {
    if (pOperacao == TCmdSorteio::opRetirarPremio)
        return QStringLiteral("O prêmio do sorteio nº %1 não pode ser marcado como retirado: %2.").arg(pSorCodigo).arg(pMotivo);
    return QStringLiteral("O sorteio nº %1 não pode ser %2: %3.")
        .arg(pSorCodigo)
        .arg(QString::fromUtf8(kVerbos[pOperacao]), pMotivo);
}

int PrimeiroCodigo(TQuery& q, const QStringList& pSql) {
    // Closing first lets the same query be reused after an earlier statement, as
    // RealizarSorteioAuto does after LimiteDoDia.
    q.Close();
    q.SQL() = pSql;
    q.Open();
    const int codigo = q.Fields(0).AsInteger();
    q.Close();
    return codigo;
}
} // namespace

void TCmdSorteio::SetJanelaCupom(TJanelaCupom pJanela) { gJanelaCupom = std::move(pJanela); }

// Runs the steps in a fresh transaction and commits; a refusal rolls back and is shown,
// any other error rolls back silently.
bool TCmdSorteio::Executar(const std::function<void(TTransacao&)>& pPassos) {
    TTransacaoPropria trans(Dm().GetTransaction());
    try {
        pPassos(*trans);
        // Commits only if the steps left the transaction open.
        if (trans->InTransaction())
            trans->Commit();
        return true;
    } catch (const ESorteioRecusado& e) {
        trans->RollbackSilencioso();
        TMsgs::Atencao(e.Mensagem());
        return false;
    } catch (const std::exception&) {
        trans->RollbackSilencioso();
        return false;
    }
}

bool TCmdSorteio::NovoSorteio(int pSorCodigo, int pTipo, int pPremio, int pMes, int pAno, int pUsuario,
                              const QDateTime& pData, bool pAutomatico) {
    return Executar([&](TTransacao& t) {
        TQueryEmprestada q(Dm().GetQuery(&t));
        TSorteio sorteio(pSorCodigo, pTipo, pPremio, pUsuario, pData, pAutomatico, q.get());
        // Month and year are set only for a non-zero type; type 0 keeps whatever the constructor
        // gives.
        if (pTipo != 0) {
            sorteio.SetMes(pMes);
            sorteio.SetAno(pAno);
        }
        sorteio.Incluir();
    });
}

bool TCmdSorteio::EditarSorteio(int pSorCodigo, int pTipo, int pPremio, int pMes, int pAno,
                                const QDateTime& pData, bool pAutomatico) {
    return Executar([&](TTransacao& t) {
        // The row is locked and its state checked before the draw is loaded and changed, so a
        // concurrent run or cancel refuses the edit.
        Reservar(t, pSorCodigo, opEditar);
        TQueryEmprestada q(Dm().GetQuery(&t));
        TSorteio sorteio(q.get());
        sorteio.SetCodigo(pSorCodigo);
        sorteio.Carregar();
        sorteio.SetTipo(pTipo);
        sorteio.SetPremioCod(pPremio);
        sorteio.SetData(pData);
        sorteio.SetMes(pMes);
        sorteio.SetAno(pAno);
        sorteio.SetAutomatico(pAutomatico);
        sorteio.Editar();
    });
}

// The caller's record lives in the caller's transaction: that is the one to end.
bool TCmdSorteio::ExcluirSorteio(TSorteio& pSorteio) {
    TTransacao* t = pSorteio.Qry()->Transaction();
    try {
        Reservar(*t, pSorteio.Codigo(), opExcluir);
        pSorteio.Excluir();
        t->Commit();
        return true;
    } catch (const ESorteioRecusado& e) {
        t->RollbackSilencioso();
        TMsgs::Atencao(e.Mensagem());
        return false;
    } catch (const std::exception&) {
        t->RollbackSilencioso();
        return false;
    }
}

void TCmdSorteio::CancelarSorteio(int pSorteioID) {
    // The question comes before the transaction, so no row is locked while the dialog waits.
    if (!TMsgs::Confirma(QStringLiteral("Deseja cancelar o sorteio selecionado?"), 1, TMsgs::IconePergunta))
        return;
    Executar([&](TTransacao& t) {
        Reservar(t, pSorteioID, opCancelar);
        TQueryEmprestada q(Dm().GetQuery(&t));
        TSorteio sorteio(pSorteioID, q.get());
        sorteio.Carregar();
        sorteio.SetStatusString(QStringLiteral("Cancelado"));
        sorteio.Editar();
    });
}

// Checked after the question: the draw may change while it is on screen.
void TCmdSorteio::RetirarPremio(int pSorCodigo) {
    if (!TMsgs::Confirma(QStringLiteral("Confirma a retirada do prêmio desse sorteio?"), 1, TMsgs::IconePergunta))
        return;
    Executar([&](TTransacao& t) {
        Reservar(t, pSorCodigo, opRetirarPremio);
        TQueryEmprestada q(Dm().GetQuery(&t));
        TSorteio sorteio(pSorCodigo, q.get());
        sorteio.Carregar();
        sorteio.SetPremio_Retirado(true);
        sorteio.Editar();
    });
}

int TCmdSorteio::SorteioDeHoje() {
    TTransacaoPropria trans(Dm().GetTransaction());
    TQueryEmprestada q(Dm().GetQuery(trans.get()));
    // Today's draw not yet run (status 0), the earliest by time. Callers treat a result of 0 or
    // less as no draw.
    const int codigo = PrimeiroCodigo(*q, {QStringLiteral("SELECT FIRST 1 sor_codigo FROM sorteio"),
                                           QStringLiteral(" WHERE CAST(sor_data AS DATE) = ") +
                                               TSQL::ToStr(TRelogio::Hoje(), QStringLiteral("NULL")),
                                           QStringLiteral("   AND sor_status = 0"),
                                           QStringLiteral(" ORDER BY sor_data ASC")});
    // Only a read happened; the commit ends the transaction this method opened.
    trans->Commit();
    return codigo;
}

// Runs with an empty user name.
void TCmdSorteio::RealizarSorteio() { RealizarSorteioDeHoje({}); }

void TCmdSorteio::RealizarSorteioDeHoje(const QString& pUsuario) {
    const int codigo = SorteioDeHoje();
    if (codigo <= 0)
        TMsgs::Atencao(QStringLiteral("Não há sorteios válidos à serem realizados hoje."));
    else
        RealizarSorteio(codigo, pUsuario);
}

// Two desks (or a desk and the draw server) may act on the same draw at once. The row is
// locked for this transaction and its state read as committed; a row another transaction
// holds (a run in progress, its coupon window open) is refused at once, not waited for.
void TCmdSorteio::Reservar(TTransacao& pTransacao, int pSorCodigo, TOperacao pOperacao) {
    TQueryEmprestada q(Dm().GetQuery(&pTransacao));
    // COALESCE turns a draw without a winning coupon into 0. WITH LOCK takes the row lock in this
    // transaction.
    q->SQL() = QStringList{QStringLiteral("SELECT sor_status, COALESCE(cps_codgan, 0), sor_pretirado FROM sorteio"),
                           QStringLiteral(" WHERE sor_codigo = ") + QString::number(pSorCodigo) +
                               QStringLiteral(" WITH LOCK")};
    try {
        q->Open();
    } catch (const std::exception& e) {
        // Errors other than a busy row propagate as they are.
        if (!TTabelasSorteio::Ocupado(e))
            throw;
        throw ESorteioOcupado(
            QStringLiteral("O sorteio nº %1 está sendo realizado ou alterado em outro computador.\r"
                           "Aguarde alguns instantes e tente novamente.")
                .arg(pSorCodigo));
    }
    // No row means the draw was deleted since it was listed.
    if (q->Eof())
        throw ESorteioOcupado(Recusa(pOperacao, pSorCodigo, QStringLiteral("ele foi excluído")));
    const QString motivo =
        Impedimento(pOperacao, q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger() == 1);
    q->Close();
    if (!motivo.isEmpty())
        throw ESorteioOcupado(Recusa(pOperacao, pSorCodigo, motivo));
}

bool TCmdSorteio::Confirmar(const TSorteio& pSorteio) {
    const QString numero = QString::number(pSorteio.Codigo());
    // Only the dates are compared: a draw dated yesterday gets the "deveria ter sido realizado"
    // question, and one dated tomorrow gets "somente dia".
    const QDate dia = pSorteio.Data().date();
    const QString data = dia.toString(QStringLiteral("dd/MM/yyyy"));
    const QDate hoje = TRelogio::Hoje();
    QString texto;
    if (hoje == dia)
        texto = QStringLiteral("Confirma a realização do sorteio nº ") + numero + u'?';
    else if (hoje > dia)
        texto = QStringLiteral("O sorteio nº ") + numero + QStringLiteral(" deveria ter sido realizado dia ") + data +
                QStringLiteral("\rRealmente deseja realizá-lo hoje?");
    else
        texto = QStringLiteral("O sorteio nº ") + numero + QStringLiteral(" está programado para ocorrer somente dia ") +
                data + QStringLiteral("\rRealmente deseja realizá-lo hoje?");
    return TMsgs::Confirma(texto, 1, TMsgs::IconePergunta);
}

void TCmdSorteio::AvisarGanhador(TSorteio& pSorteio, TTransacao& pTransacao) {
    // The notice is registered before the commit, so the draw and its notice are stored together.
    // Sending happens after the commit, so a failed send cannot undo the draw.
    const TAvisoSorteio aviso = TAvisoGanhador::Registrar(pSorteio);
    pTransacao.Commit();
    TAvisoGanhador::Enviar(aviso);
}

void TCmdSorteio::Realizar(TTransacao& pTransacao, TSorteio& pSorteio) {
    if (pSorteio.Automatico()) {
        const TConfigSorteio& config = TConfigSorteio::GetInstance();
        // An automatic draw is refused and rolled back before drawing when the responsible
        // person's name or e-mail is not configured.
        if (config.nomeResponsavel().isEmpty() || config.emailResponsavel().isEmpty()) {
            TMsgs::Stop(QStringLiteral("Não existe responsável pelo sorteio configurado no sistema.\r"
                                       "Acesse as configurações para definir o nome e e-mail do responsável."));
            pTransacao.RollbackSilencioso();
            return;
        }
        pSorteio.SorteioAutomatico();
        AvisarGanhador(pSorteio, pTransacao);
        return;
    }
    // Short-circuit order: the coupon window opens only after the user confirms, and only when one
    // is installed. Its false answer rolls the run back.
    if (Confirmar(pSorteio) && gJanelaCupom && gJanelaCupom(pSorteio))
        pTransacao.Commit();
    else
        pTransacao.RollbackSilencioso();
}

void TCmdSorteio::RealizarSorteio(int pSorCodigo, const QString& pUsuario) { Rodar(pSorCodigo, pUsuario, true); }

// The draw server leaves a draw held or already run elsewhere to its next tick, silently:
// a message box there would stop the refresh until someone answers it.
void TCmdSorteio::Rodar(int pSorCodigo, const QString& pUsuario, bool pAvisarOcupado) {
    TTransacaoPropria trans(Dm().GetTransaction());
    try {
        Reservar(*trans, pSorCodigo, opRealizar);
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        TSorteio sorteio(pSorCodigo, q.get());
        sorteio.Carregar();
        sorteio.SetUsuarioExecucao(pUsuario);
        Realizar(*trans, sorteio);
    } catch (const ESorteioOcupado& e) {
        trans->RollbackSilencioso();
        if (pAvisarOcupado)
            TMsgs::Atencao(e.Mensagem());
    } catch (const ESorteioRecusado& e) {
        trans->RollbackSilencioso();
        TMsgs::Atencao(e.Mensagem());
    } catch (const std::exception& e) {
        // Told on the draw server as well (its log keeps it): a draw that silently stays
        // to be run, because the server went away or its disk is full, is missed by all.
        trans->RollbackSilencioso();
        // TCausaBD::Explicar turns the exception into the text shown after the draw number.
        TMsgs::Stop(QStringLiteral("O sorteio nº %1 não foi realizado.\r").arg(pSorCodigo) + TCausaBD::Explicar(e));
    }
}

void TCmdSorteio::RealizarSorteioAuto() {
    int codigo = 0;
    {
        TTransacaoPropria trans(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        // Before the configured time of day nothing runs.
        if (TRelogio::HoraAtual() < LimiteDoDia(*q))
            return;
        // Picks the oldest automatic draw not yet run whose date is today or earlier, so a missed
        // day is run on the next tick.
        codigo = PrimeiroCodigo(*q, {QStringLiteral("SELECT FIRST 1 sor_codigo"), QStringLiteral("FROM sorteio"),
                                     QStringLiteral(" WHERE CAST(sor_data AS DATE) <= ") +
                                         TSQL::ToStr(TRelogio::Hoje(), QStringLiteral("NULL")),
                                     QStringLiteral("AND sor_status = 0"), QStringLiteral("AND sor_automatico = 1"),
                                     QStringLiteral(" ORDER BY sor_data ASC")});
        // The lookup transaction ends here, before Rodar opens its own transaction for the run.
        trans->Commit();
    }
    if (codigo > 0)
        Rodar(codigo, QString(), false);
}
