#include "commands/TGeradorCupons.h"

#include "commands/TGravacaoCupons.h"
#include "db/EBancoDados.h"
#include "db/TQuery.h"
#include "output/TProgresso.h"
#include "records/TCupomSorteio.h"

#include <optional>

namespace {

// Firebird's answers when another transaction holds the row: lock conflict, deadlock,
// update conflict, and the duplicate key of a settings row being created at the same time.
bool ConflitoDeTrava(const EBancoDados& e) {
    switch (e.Codigo()) {
    case 335544345: // lock_conflict
    case 335544336: // deadlock
    case 335544451: // update_conflict
    case 335544665: // unique_key_violation
    case 335544349: // no_dup
        return true;
    default:
        return false;
    }
}

} // namespace

TGeradorCupons::TGeradorCupons(TQuery* pSelecao, TQuery* pGravacao)
    : fSelecao(pSelecao), fGravacao(pGravacao) {}

// Two desks that generate at the same moment would each find the same stays without
// coupons. The settings row is the program's one shared row: holding its lock until the
// commit makes the second desk wait for none and make nothing. With no settings row yet,
// creating it is the lock.
bool TGeradorCupons::Travar() {
    try {
        fGravacao->Close();
        fGravacao->SQL() = QStringList{QStringLiteral("SELECT cst_codigo FROM cfgsorteio WITH LOCK")};
        fGravacao->Open();
        ++fComandos;
        fGravacao->FetchAll();
        const bool vazia = fGravacao->IsEmpty();
        fGravacao->Close();
        if (vazia) {
            fGravacao->SQL() = QStringList{QStringLiteral("INSERT INTO cfgsorteio (cst_codigo) VALUES (1)")};
            fGravacao->ExecSQL();
            ++fComandos;
        }
        return true;
    } catch (const EBancoDados& e) {
        if (ConflitoDeTrava(e))
            return false;
        throw;
    }
}

QStringList TGeradorCupons::Selecao(int pEsaCodigo, bool pAcompanhantes) {
    QStringList sql{QStringLiteral("SELECT p.psh_codigo \"Psh\""),
                    QStringLiteral("     , e.esa_codigo \"Esa\""),
                    QStringLiteral("     , (p.psh_datain + p.psh_horain) \"DtCheckIn\""),
                    QStringLiteral("     , u.usu_nome \"NomeUsuario\""),
                    QStringLiteral("     , p.psh_datain + 1 \"DtInicio\""),
                    QStringLiteral("     , p.psh_dataou - p.psh_datain \"Qtd\""),
                    QStringLiteral("     , p.pes_codigo \"Pessoa\""),
                    QStringLiteral("     , p.cta_codigo \"Conta\""),
                    QStringLiteral("     , a.apt_numero \"AptoNumero\""),
                    QStringLiteral("  FROM estadoap e"),
                    QStringLiteral("    LEFT JOIN peshosp p ON e.esa_codigo = p.esa_codigo"),
                    QStringLiteral("    LEFT JOIN usuario u ON e.esa_usuarg = u.usu_codigo"),
                    QStringLiteral("    LEFT JOIN apto a ON e.apt_codigo = a.apt_codigo"),
                    QStringLiteral("    LEFT JOIN cupomsorteio c ON e.esa_codigo = c.esa_codigo"),
                    QStringLiteral("  WHERE e.esa_estado = 'O'")};
    if (pEsaCodigo != 0)
        sql << QStringLiteral("    AND e.esa_codigo = ") + QString::number(pEsaCodigo);
    sql << QStringLiteral("    AND e.esa_ativo = 1") << QStringLiteral("    AND p.psh_ativo = 1");
    if (!pAcompanhantes)
        sql << QStringLiteral("    AND p.psh_acompa = 0");
    sql << QStringLiteral("    AND p.pes_codigo IS NOT NULL") << QStringLiteral("    AND c.cps_codigo IS NULL")
        << QStringLiteral(" ORDER BY \"DtCheckIn\"");
    return sql;
}

QList<TGeradorCupons::THospede> TGeradorCupons::LerHospedes(int pEsaCodigo, bool pAcompanhantes) {
    fSelecao->Close();
    fSelecao->SQL() = Selecao(pEsaCodigo, pAcompanhantes);
    fSelecao->Open();
    ++fComandos;
    QList<THospede> hospedes;
    for (; !fSelecao->Eof(); fSelecao->Next()) {
        auto campo = [this](const char* pNome) { return fSelecao->FieldByName(QLatin1StringView(pNome)); };
        THospede h;
        h.pessoa = campo("Pessoa").AsInteger();
        h.psh = campo("Psh").AsInteger();
        h.esa = campo("Esa").AsInteger();
        h.noites = campo("Qtd").AsInteger();
        h.inicio = campo("DtInicio").AsDateTime().date();
        h.usuario = campo("NomeUsuario").AsString();
        h.apto = campo("AptoNumero").AsString();
        h.checkIn = campo("DtCheckIn").AsDateTime();
        h.conta = campo("Conta").AsInteger();
        hospedes << h;
    }
    fSelecao->Close();
    return hospedes;
}

// Numbers come in small blocks, each taken when the last is used up: the numbers still rise
// in arrival order, and a run stopped halfway wastes at most one block of them.
int TGeradorCupons::ProximoNumero() {
    if (fProximo > fUltimo) {
        const int bloco = qMin(kBloco, fRestantes);
        fGravacao->Close();
        fGravacao->SQL() =
            QStringList{QStringLiteral("SELECT GEN_ID(GEN_CUPOMSORTEIO, %1) FROM rdb$database").arg(bloco)};
        fGravacao->Open();
        ++fComandos;
        fUltimo = int(fGravacao->Fields(0).AsInt64());
        fGravacao->Close();
        fProximo = fUltimo - bloco + 1;
    }
    --fRestantes;
    return fProximo++;
}

// A stay of more nights than a year is most likely a typo in the departure: its coupons
// are made only when the clerk confirms. A stay left out gets none of its guests' coupons,
// so the next run takes it again once the departure is mended.
QSet<int> TGeradorCupons::EstadiasRecusadas(const QList<THospede>& pHospedes) const {
    QSet<int> recusadas;
    if (!fConfirmarEstadia)
        return recusadas;
    for (const THospede& h : pHospedes)
        if (h.noites > kMaximoNoites && !recusadas.contains(h.esa) && !fConfirmarEstadia(h.apto, h.checkIn, h.noites))
            recusadas.insert(h.esa);
    return recusadas;
}

bool TGeradorCupons::Gerar(int pEsaCodigo, int pUsuario, bool pAcompanhantes,
                           TGenericList<TCupomSorteio>& pCupons) {
    const QList<THospede> hospedes = LerHospedes(pEsaCodigo, pAcompanhantes);
    const QSet<int> recusadas = EstadiasRecusadas(hospedes);
    // A guest row without a person or stay could not be stored: it gets no coupon.
    auto valido = [&recusadas](const THospede& h) {
        return h.noites > 0 && h.pessoa > 0 && h.esa > 0 && !recusadas.contains(h.esa);
    };
    int total = 0;
    for (const THospede& h : hospedes)
        if (valido(h))
            total += h.noites;
    if (total == 0)
        return true;
    fRestantes = total;
    fProximo = 1;
    fUltimo = 0;
    std::optional<TProgresso> progresso;
    if (total > kMinimoProgresso)
        progresso.emplace(QStringLiteral("Gerando cupons..."), total);
    TGravacaoCupons gravacao(fGravacao);
    // A guest without an account of his own takes the last one seen before him.
    int conta = 0;
    for (const THospede& h : hospedes) {
        if (h.conta != 0)
            conta = h.conta;
        if (valido(h) && !GerarHospede(h, conta, pUsuario, gravacao, progresso ? &*progresso : nullptr, pCupons))
            return false;
    }
    return true;
}

// The person is read once per guest, into a model whose data every night's coupon copies;
// the model (and the query it holds) goes as soon as the guest is done.
// Progress and "Cancelar" are looked at coupon by coupon: one guest may have thousands.
bool TGeradorCupons::GerarHospede(const THospede& h, int pConta, int pUsuario, TGravacaoCupons& pGravacao,
                                  TProgresso* pProgresso, TGenericList<TCupomSorteio>& pCupons) {
    fHospede = QStringLiteral("de código %1").arg(h.pessoa);
    const TCupomSorteio modelo(pUsuario, h.pessoa, h.psh, h.esa, pConta, h.inicio, h.checkIn, h.apto,
                               h.usuario, fGravacao);
    fHospede = QStringLiteral("%1 (código %2)").arg(modelo.Nome()).arg(h.pessoa);
    ++fComandos;
    for (int noite = 0; noite < h.noites; ++noite) {
        std::unique_ptr<TCupomSorteio> cupom = Copia(modelo);
        cupom->SetCodigo(ProximoNumero());
        cupom->SetData(h.inicio.addDays(noite));
        pGravacao.Gravar(*cupom);
        ++fComandos;
        pCupons.Add(std::move(cupom));
        if (pProgresso) {
            pProgresso->Posicionar(pCupons.Count());
            if (pProgresso->Cancelado())
                return false;
        }
    }
    fHospede.clear();
    return true;
}

std::unique_ptr<TCupomSorteio> TGeradorCupons::Copia(const TCupomSorteio& m) const {
    auto c = std::make_unique<TCupomSorteio>(fGravacao);
    c->SetUsuario_RG(m.Usuario_RG());
    c->SetCidadeCod(m.CidadeCod());
    c->SetPessoaCod(m.PessoaCod());
    c->SetPshCod(m.PshCod());
    c->SetEsaCod(m.EsaCod());
    c->SetContaID(m.ContaID());
    c->SetNome(m.Nome());
    c->SetTelefone1(m.Telefone1());
    c->SetTelefone2(m.Telefone2());
    c->SetEMail(m.EMail());
    c->SetEndereco(m.Endereco());
    c->SetDocumento(m.Documento());
    c->SetAptoNumero(m.AptoNumero());
    c->SetNomeUsuarioCheckIn(m.NomeUsuarioCheckIn());
    c->SetData_RG(m.Data_RG());
    c->SetDataCheckIn(m.DataCheckIn());
    return c;
}
