#include "db/TReconexao.h"

#include "db/TConexao.h"
#include "db/TDm.h"

#include <QString>
#include <chrono>

namespace {
using TRelogio = std::chrono::steady_clock;
constexpr std::chrono::seconds kIntervaloDiscreto(5);

TReconexao::TAviso gAviso;
bool gPendente = false;
bool gTentando = false;
TRelogio::time_point gUltimaTentativa;

bool Perdida(TDm& pDm) {
    if (pDm.BD()->Perdida())
        gPendente = true;
    return gPendente;
}
} // namespace

void TReconexao::SetAviso(TAviso pAviso) { gAviso = std::move(pAviso); }

bool TReconexao::Pendente() {
    TDm* dm = TDm::Instancia();
    return dm && Perdida(*dm);
}

bool TReconexao::Verificar() {
    TDm* dm = TDm::Instancia();
    if (!dm || !Perdida(*dm))
        return true;
    // The credential search itself takes queries from the factory.
    if (gTentando)
        return false;
    gTentando = true;
    gUltimaTentativa = TRelogio::now();
    const bool voltou = dm->ConectarBanco(dm->NomeBanco(), !TDm::UsandoBancoReserva());
    gTentando = false;
    if (!voltou) {
        // Whatever the search left behind, calls keep failing at once as "connection lost"
        // and not as a connection that was never made.
        dm->BD()->MarcarPerdida();
        return false;
    }
    gPendente = false;
    if (gAviso)
        gAviso(QStringLiteral("O banco de dados %1 ficou inacessível e a conexão foi restabelecida.")
                   .arg(dm->DescricaoBanco()));
    return true;
}

void TReconexao::VerificarDiscreto() {
    TDm* dm = TDm::Instancia();
    if (!dm || gTentando || !Perdida(*dm))
        return;
    if (gUltimaTentativa != TRelogio::time_point() && TRelogio::now() - gUltimaTentativa < kIntervaloDiscreto)
        return;
    Verificar();
}
