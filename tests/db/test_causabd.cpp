/*
 * Checks that TCausaBD::Classificar derives a cause from the codes, system error number and
 * time-out flag held by an EBancoDados, for causes the test server cannot produce on demand. Each
 * table row builds an error by hand from a message, a code list and a system error number, then
 * compares the result with the expected cause. A separate test checks that a time-out outranks the
 * network codes it produced, and that Texto speaks of this computer when no server is named.
 */
#include "db/EBancoDados.h"
#include "db/TCausaBD.h"

#include <gtest/gtest.h>
#include <ibase.h>

// Causes that can't be made on demand here (a full disk on the server, another program's
// engine holding the file), from the status vectors a server sends for them: the system
// error comes as its text from a server and as its number from the local engine.
namespace {
using TCausa = TCausaBD::TCausa;

// One status vector as a server or the local engine would report it, with the cause it must yield.
struct CasoVetor {
    const char* nome;
    QList<long> codigos;
    // 0 when the system error arrives only as text inside the message (a server); a nonzero errno
    // value when it arrives as a number (the local engine).
    int erroSistema;
    const char* mensagem;
    TCausa causa;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const CasoVetor& pCaso, std::ostream* pSaida) { *pSaida << pCaso.nome; }

// A full disk appears twice, once from its text and once from ENOSPC, so both paths lead to
// DiscoCheio; the last row's single code falls outside the I/O and network groups and must yield
// Outra.
const CasoVetor kVetores[] = {
    {"DiscoCheioRemoto", {isc_io_error, isc_io_write_err}, 0,
     "I/O error during \"write\" operation for file \"/dados/kvex.fdb\"\n-Error while trying to write to file\n-No space "
     "left on device",
     TCausa::DiscoCheio},
    {"DiscoCheioLocal", {isc_io_error, isc_io_write_err}, ENOSPC, "I/O error during \"write\" operation", TCausa::DiscoCheio},
    {"EmUsoPorOutroMotor", {isc_io_error, isc_io_open_err}, 0,
     "I/O error during \"lock\" operation for file \"/dados/kvex.fdb\"\n-Database is probably already opened by another "
     "engine instance in another Windows session\n-Resource temporarily unavailable",
     TCausa::ArquivoEmUso},
    {"ArquivoNaoEncontradoLocal", {isc_io_error, isc_io_open_err}, ENOENT, "I/O error during \"open\"",
     TCausa::ArquivoNaoEncontrado},
    {"ConexaoPerdida", {isc_network_error, isc_net_write_err}, 0, "Error writing data to the connection.",
     TCausa::ConexaoPerdida},
    {"ServidorParado", {isc_network_error, isc_net_connect_err}, 0, "Unable to complete network request",
     TCausa::ServidorNaoResponde},
    {"OutroErro", {335544569}, 0, "Dynamic SQL Error", TCausa::Outra},
};

class CausaVetor : public ::testing::TestWithParam<CasoVetor> {};
} // namespace

TEST_P(CausaVetor, TheCauseComesFromTheCodesAndTheSystemError) {
    const CasoVetor& caso = GetParam();
    // The first code also goes to the constructor, matching how a thrown error carries its leading
    // code.
    EBancoDados erro(QString::fromUtf8(caso.mensagem), caso.codigos.first());
    erro.SetCodigos(caso.codigos);
    erro.SetErroSistema(caso.erroSistema);
    EXPECT_EQ(TCausaBD::Classificar(erro), caso.causa);
}

INSTANTIATE_TEST_SUITE_P(Vetores, CausaVetor, ::testing::ValuesIn(kVetores),
                         [](const auto& pInfo) { return std::string(pInfo.param.nome); });

TEST(CausaBD, TimeOutOutranksTheNetworkErrorItCausedAndALocalDatabaseNamesThisComputer) {
    EBancoDados erro(QStringLiteral("Error reading data from the connection."), isc_network_error);
    erro.SetCodigos({isc_network_error, isc_net_read_err});
    // Set on top of network codes that would otherwise be read as a lost connection.
    erro.SetTempoEsgotado(true);
    EXPECT_EQ(TCausaBD::Classificar(erro), TCausa::TempoEsgotado);
    // An empty server with a file path gives a message about this computer's own database server.
    EXPECT_EQ(TCausaBD::Texto(TCausa::DiscoCheio, {QString(), QStringLiteral("/dados/kvex.fdb")}),
              QStringLiteral("O disco do servidor de banco de dados deste computador está cheio."));
}
