#include "commands/TCmdPremio.h"

#include "commands/TCmdLocalizar.h"
#include "db/EBancoDados.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "records/TPremio.h"

#include <stdexcept>

namespace {
TCmdPremio::TJanelaNovoPremio gJanelaNovoPremio;

} // namespace

void TCmdPremio::SetJanelaNovoPremio(TJanelaNovoPremio pJanela) { gJanelaNovoPremio = std::move(pJanela); }

// A transaction of its own: the program's shared transaction may hold other windows' work,
// which a roll back here must not undo nor a commit here make final.
bool TCmdPremio::Gravar(const std::function<void(TPremio&)>& pPassos, const QString& pFalha) {
    TTransacaoPropria trans(Dm().GetTransaction());
    try {
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        TPremio premio(q.get());
        pPassos(premio);
        trans->Commit();
        return true;
    } catch (const std::exception&) {
        trans->RollbackSilencioso();
        TMsgs::Atencao(pFalha);
        return false;
    }
}

bool TCmdPremio::NovoPremio(int pPreCodigo, int pUsuario, const QString& pDescricao, const TImagem& pImagem) {
    return Gravar(
        [&](TPremio& premio) {
            premio.SetCodigo(pPreCodigo);
            premio.SetDescricao(pDescricao);
            premio.SetImagem(pImagem);
            premio.SetUsuario_RG(pUsuario);
            premio.Incluir();
        },
        QStringLiteral("Não foi possível incluir o prêmio."));
}

bool TCmdPremio::EditarPremio(int pPreCodigo, const QString& pDescricao, const TImagem& pImagem,
                              bool pLimparImagem) {
    return Gravar(
        [&](TPremio& premio) {
            premio.SetCodigo(pPreCodigo);
            premio.Carregar();
            // Loading a code that is gone (another desk deleted the prize) gives code 0, and
            // writing that would register a new prize instead of refusing the change.
            if (pPreCodigo <= 0 || premio.codigo() != pPreCodigo)
                throw std::runtime_error("prêmio inexistente");
            premio.SetDescricao(pDescricao);
            premio.SetImagem(pImagem);
            premio.Editar(pLimparImagem);
        },
        QStringLiteral("Não foi possível editar o prêmio."));
}

bool TCmdPremio::ExcluirPremio(TPremio& pPremio) {
    TTransacao* trans = pPremio.Qry()->Transaction();
    try {
        pPremio.Excluir();
        trans->Commit();
        return true;
    } catch (const std::exception&) {
        trans->RollbackSilencioso();
        TMsgs::Atencao(QStringLiteral("Não foi possível excluir o prêmio.") + SorteiosQueUsam(pPremio.codigo()));
        return false;
    }
}

// Why a prize cannot go, in the desk's words: the draws that use it, the first few by date.
// Empty when no draw uses it (or they cannot be read), so the plain refusal stands alone.
QString TCmdPremio::SorteiosQueUsam(int pPreCodigo) {
    constexpr int kMostrados = 3;
    try {
        TTransacaoPropria trans(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(trans.get()));
        q->SQL() = QStringList{QStringLiteral("SELECT sor_codigo, sor_data FROM sorteio"),
                               QStringLiteral(" WHERE pre_codigo = ") + QString::number(pPreCodigo),
                               QStringLiteral(" ORDER BY sor_data, sor_codigo")};
        q->Open();
        q->FetchAll();
        const int total = q->RecordCount();
        if (total == 0)
            return {};
        QStringList sorteios;
        for (q->First(); !q->Eof() && sorteios.size() < kMostrados; q->Next()) {
            const QDateTime data = q->Fields(1).AsDateTime();
            sorteios << QString::number(q->Fields(0).AsInteger()) +
                            (data.isValid() ? data.toString(QStringLiteral(" (dd/MM/yyyy)")) : QString());
        }
        if (total > kMostrados)
            sorteios << QStringLiteral("mais %1").arg(total - kMostrados);
        const QString lista = sorteios.size() == 1
                                  ? sorteios.first()
                                  : sorteios.mid(0, sorteios.size() - 1).join(QStringLiteral(", ")) +
                                        QStringLiteral(" e ") + sorteios.last();
        return (total == 1 ? QStringLiteral(" Ele é usado pelo sorteio ") : QStringLiteral(" Ele é usado pelos sorteios ")) +
               lista + u'.';
    } catch (const std::exception&) {
        return {};
    }
}

std::unique_ptr<TPremio> TCmdPremio::LocalizarPremio() {
    TCmdLocalizar<TPremio> localizar(
        QStringLiteral("SELECT pre_codigo \"Código\", pre_descricao \"Descrição\" FROM premio"), {50, 100}, 1, 0,
        this);
    return localizar.Localizar(std::make_unique<TPremio>());
}

bool TCmdPremio::Cadastrar() {
    if (!gJanelaNovoPremio)
        return false;
    try {
        gJanelaNovoPremio();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
