/*
 * Turns a Firebird status that holds errors into an EBancoDados and throws it. The message text,
 * the first gds code and the SQLSTATE are read first, then every gds code and any system error
 * number, and the status is cleared. When a TChamadaBD is current, the exception also records
 * whether that call timed out, and the call's connection is marked lost when the error indicates
 * it.
 */
#include "db/TStatusBD.h"

#include "db/EBancoDados.h"
#include "db/TChamadaBD.h"
#include "db/TConexao.h"
#include "db/TFirebird.h"

#include <ibase.h>

namespace {
// Every gds code of the vector, and the system's error number when one came along.
void LerVetor(const ISC_STATUS* pErros, EBancoDados& pErro) {
    QList<long> codigos;
    // Entries are tag/value pairs, hence the step of 2; a cstring entry has a length and a text,
    // so it takes three slots.
    for (const ISC_STATUS* p = pErros; *p != isc_arg_end; p += 2) {
        if (p[0] == isc_arg_gds)
            codigos << static_cast<long>(p[1]);
        else if (p[0] == isc_arg_unix && !pErro.ErroSistema())
            pErro.SetErroSistema(static_cast<int>(p[1]));
        else if (p[0] == isc_arg_cstring)
            ++p; // length, text: one more slot
    }
    pErro.SetCodigos(codigos);
}
} // namespace

TStatusBD::TStatusBD() : BaseStatusWrapper(TFirebird::Master()->getStatus()) {}

TStatusBD::~TStatusBD() { status->dispose(); }

void TStatusBD::checkException(TStatusBD* pStatus) {
    // Warnings alone, or a status no call has written, pass without throwing.
    if (!pStatus->dirty || !(pStatus->getState() & Firebird::IStatus::STATE_ERRORS))
        return;
    const ISC_STATUS* erros = pStatus->getErrors();
    char texto[2048] = {};
    // Passing one byte less than the array keeps its last byte zero, so the text is always
    // terminated.
    TFirebird::Util()->formatStatus(texto, sizeof texto - 1, pStatus->status);
    char sqlState[6] = {};
    fb_sqlstate(sqlState, erros);
    const long codigo = (erros[0] == isc_arg_gds) ? static_cast<long>(erros[1]) : 0;
    EBancoDados erro(QString::fromUtf8(texto).trimmed(), codigo, QString::fromLatin1(sqlState));
    LerVetor(erros, erro);
    // Cleared before throwing so the wrapper carries no error if it is checked again.
    pStatus->clearException();
    if (TChamadaBD* chamada = TChamadaBD::Atual()) {
        erro.SetTempoEsgotado(chamada->Esgotada());
        if (chamada->Conexao() && TConexao::ConexaoPerdida(erro))
            chamada->Conexao()->MarcarPerdida();
    }
    throw erro;
}
