#include "commands/TCmdSorteio.h"

#include "commands/TAvisoGanhador.h"
#include "db/EBancoDados.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "records/TSorteio.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <memory>

namespace {
TCmdSorteio::TJanelaCupom gJanelaCupom;

// The hotel's limit as a time of day; a missing or NULL setting is midnight.
QTime LimiteDoDia(TQuery& q) {
    q.SQL() = QStringList{QStringLiteral("SELECT con_valor"), QStringLiteral("FROM configuracaovalor"),
                          QStringLiteral(" WHERE con_nome = ") + TSQL::ToStr(QStringLiteral("LIMITE_PERIODO_CORTESIA"))};
    q.Open();
    const QString valor = q.Fields(0).IsNull() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    if (valor.isEmpty())
        return QTime(0, 0);
    for (const char* formato : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime hora = QTime::fromString(valor, QLatin1String(formato));
        if (hora.isValid())
            return hora;
    }
    throw EConversao(QStringLiteral("'%1' não é um horário válido").arg(valor));
}

int PrimeiroCodigo(TQuery& q, const QStringList& pSql) {
    q.Close();
    q.SQL() = pSql;
    q.Open();
    const int codigo = q.Fields(0).AsInteger();
    q.Close();
    return codigo;
}
} // namespace

void TCmdSorteio::SetJanelaCupom(TJanelaCupom pJanela) { gJanelaCupom = std::move(pJanela); }

// Runs the steps in a fresh transaction and commits; any error rolls back, silently.
bool TCmdSorteio::Executar(const std::function<void(TTransacao&)>& pPassos) {
    TTransacaoPropria trans(Dm().GetTransaction());
    try {
        pPassos(*trans);
        if (trans->InTransaction())
            trans->Commit();
        return true;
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
        pSorteio.Excluir();
        t->Commit();
        return true;
    } catch (const std::exception&) {
        t->RollbackSilencioso();
        return false;
    }
}

void TCmdSorteio::CancelarSorteio(int pSorteioID) {
    if (!TMsgs::Confirma(QStringLiteral("Deseja cancelar o sorteio selecionado?"), 1, TMsgs::IconePergunta))
        return;
    Executar([&](TTransacao& t) {
        TQueryEmprestada q(Dm().GetQuery(&t));
        TSorteio sorteio(pSorteioID, q.get());
        sorteio.Carregar();
        sorteio.SetStatusString(QStringLiteral("Cancelado"));
        sorteio.Editar();
    });
}

void TCmdSorteio::RetirarPremio(int pSorCodigo) {
    TTransacaoPropria trans(Dm().GetTransaction());
    try {
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        TSorteio sorteio(pSorCodigo, q.get());
        sorteio.Carregar();
        if (!TMsgs::Confirma(QStringLiteral("Confirma a retirada do prêmio desse sorteio?"), 1, TMsgs::IconePergunta)) {
            trans->RollbackSilencioso();
            return;
        }
        sorteio.SetPremio_Retirado(true);
        sorteio.Editar();
        trans->Commit();
    } catch (const std::exception&) {
        trans->RollbackSilencioso();
    }
}

int TCmdSorteio::SorteioDeHoje() {
    TTransacaoPropria trans(Dm().GetTransaction());
    TQueryEmprestada q(Dm().GetQuery(trans.get()));
    const int codigo = PrimeiroCodigo(*q, {QStringLiteral("SELECT FIRST 1 sor_codigo FROM sorteio"),
                                           QStringLiteral(" WHERE CAST(sor_data AS DATE) = ") +
                                               TSQL::ToStr(TRelogio::Hoje(), QStringLiteral("NULL")),
                                           QStringLiteral("   AND sor_status = 0"),
                                           QStringLiteral(" ORDER BY sor_data ASC")});
    trans->Commit();
    return codigo;
}

void TCmdSorteio::RealizarSorteio() {
    const int codigo = SorteioDeHoje();
    if (codigo <= 0)
        TMsgs::Atencao(QStringLiteral("Não há sorteios válidos à serem realizados hoje."));
    else
        RealizarSorteio(codigo);
}

// Two desks (or a desk and the draw server) may start the same draw at once. The row is
// locked for this transaction and its status read as committed: a draw already run or
// cancelled elsewhere is not run again, which would replace its winner.
bool TCmdSorteio::Reservar(TTransacao& pTransacao, int pSorCodigo) {
    TQueryEmprestada q(Dm().GetQuery(&pTransacao));
    q->SQL() = QStringList{QStringLiteral("SELECT sor_status FROM sorteio WHERE sor_codigo = ") + QString::number(pSorCodigo) +
                           QStringLiteral(" WITH LOCK")};
    q->Open();
    const bool aRealizar = !q->Eof() && q->Fields(0).AsInteger() == 0;
    q->Close();
    if (!aRealizar)
        TMsgs::Atencao(QStringLiteral("O sorteio nº %1 já foi realizado ou cancelado.").arg(pSorCodigo));
    return aRealizar;
}

bool TCmdSorteio::Confirmar(const TSorteio& pSorteio) {
    const QString numero = QString::number(pSorteio.Codigo());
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

void TCmdSorteio::Realizar(TTransacao& pTransacao, TSorteio& pSorteio) {
    if (pSorteio.Automatico()) {
        const TConfigSorteio& config = TConfigSorteio::GetInstance();
        if (config.nomeResponsavel().isEmpty() || config.emailResponsavel().isEmpty()) {
            TMsgs::Stop(QStringLiteral("Não existe responsável pelo sorteio configurado no sistema.\r"
                                       "Acesse as configurações para definir o nome e e-mail do responsável."));
            pTransacao.RollbackSilencioso();
            return;
        }
        pSorteio.SorteioAutomatico();
        pTransacao.Commit();
        TAvisoGanhador::Enviar(pSorteio);
        return;
    }
    if (Confirmar(pSorteio) && gJanelaCupom && gJanelaCupom(pSorteio))
        pTransacao.Commit();
    else
        pTransacao.RollbackSilencioso();
}

void TCmdSorteio::RealizarSorteio(int pSorCodigo) {
    TTransacaoPropria trans(Dm().GetTransaction());
    try {
        if (!Reservar(*trans, pSorCodigo)) {
            trans->RollbackSilencioso();
            return;
        }
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        TSorteio sorteio(pSorCodigo, q.get());
        sorteio.Carregar();
        Realizar(*trans, sorteio);
    } catch (const std::exception&) {
        trans->RollbackSilencioso();
    }
}

void TCmdSorteio::RealizarSorteioAuto() {
    int codigo = 0;
    {
        TTransacaoPropria trans(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        if (TRelogio::HoraAtual() < LimiteDoDia(*q))
            return;
        codigo = PrimeiroCodigo(*q, {QStringLiteral("SELECT FIRST 1 sor_codigo"), QStringLiteral("FROM sorteio"),
                                     QStringLiteral(" WHERE CAST(sor_data AS DATE) <= ") +
                                         TSQL::ToStr(TRelogio::Hoje(), QStringLiteral("NULL")),
                                     QStringLiteral("AND sor_status = 0"), QStringLiteral("AND sor_automatico = 1"),
                                     QStringLiteral(" ORDER BY sor_data ASC")});
        trans->Commit();
    }
    if (codigo > 0)
        RealizarSorteio(codigo);
}
