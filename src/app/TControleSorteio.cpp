#include "app/TControleSorteio.h"

#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "forms/TFConfSorteio.h"

namespace {
// The prize and the coupon go with the draw, so the display needs no further lookup.
std::unique_ptr<TSorteio> CarregarSorteio(const TQuery& pLinha, TQuery* pQryRegistros) {
    auto sorteio = std::make_unique<TSorteio>(pLinha.FieldByName(QStringLiteral("sor_codigo")).AsInteger(),
                                              pQryRegistros);
    sorteio->Carregar();
    auto premio =
        std::make_unique<TPremio>(pLinha.FieldByName(QStringLiteral("pre_codigo")).AsInteger(), pQryRegistros);
    premio->Carregar();
    sorteio->SetPremio(std::move(premio));
    sorteio->Cupom->SetCodigo(pLinha.FieldByName(QStringLiteral("cps_codgan")).AsInteger());
    sorteio->Cupom->Carregar();
    return sorteio;
}
} // namespace

std::unique_ptr<TGenericList<TSorteio>> TControleSorteio::CarregarGanhadores() {
    TQueryEmprestada qry(Dm().GetQuery());
    TQueryEmprestada qryRegistros(Dm().GetQuery());
    qry->SQL() = QStringList{QStringLiteral("SELECT sor_codigo"),
                             QStringLiteral("     , pre_codigo"),
                             QStringLiteral("     , cps_codgan"),
                             QStringLiteral("  FROM sorteio"),
                             QStringLiteral("  WHERE cps_codgan IS NOT NULL"),
                             QStringLiteral("  ORDER BY sor_data DESC, sor_codigo DESC")};
    auto lista = std::make_unique<TGenericList<TSorteio>>();
    for (qry->Open(); !qry->Eof(); qry->Next())
        lista->Add(CarregarSorteio(*qry, qryRegistros.get()));
    qry->Close();
    return lista;
}

TControleSorteio::TControleSorteio() : fDm(std::make_unique<TDm>()) { fConectado = fDm->ConectarBancoKVEX(); }

TControleSorteio::~TControleSorteio() = default;

void TControleSorteio::EditarConfiguracao() { TFConfSorteio::Abrir(); }
