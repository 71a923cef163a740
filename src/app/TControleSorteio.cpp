#include "app/TControleSorteio.h"

#include "app/TCarregaGanhadores.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "forms/TFConfSorteio.h"

std::unique_ptr<TGenericList<TSorteio>> TControleSorteio::CarregarGanhadores() {
    // One statement whatever the number of draws: the prize and the coupon come in the
    // draw's row, and each record reads its own columns from it.
    TQueryEmprestada qry(Dm().GetQuery());
    qry->SQL() = QStringList{QStringLiteral("SELECT s.*"),
                             QStringLiteral("     , p.pre_descricao, p.pre_imagem, p.pre_datarg, p.pre_usuarg"),
                             QStringLiteral("     , c.*")} +
                 TCarregaGanhadores::Origem(false);
    auto lista = std::make_unique<TGenericList<TSorteio>>();
    for (qry->Open(); !qry->Eof(); qry->Next()) {
        auto sorteio = std::make_unique<TSorteio>(qry.get());
        sorteio->SetaClasseDB(*qry);
        auto premio = std::make_unique<TPremio>(qry.get());
        premio->SetaClasseDB(*qry);
        sorteio->SetPremio(std::move(premio));
        sorteio->Cupom->SetaClasseDB(*qry);
        lista->Add(std::move(sorteio));
    }
    qry->Close();
    return lista;
}

TControleSorteio::TControleSorteio() : fDm(std::make_unique<TDm>()) { fConectado = fDm->ConectarBancoKVEX(); }

TControleSorteio::~TControleSorteio() = default;

void TControleSorteio::EditarConfiguracao() { TFConfSorteio::Abrir(); }
