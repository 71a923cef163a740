#include "db/TStatusBD.h"

#include "db/EBancoDados.h"
#include "db/TFirebird.h"

#include <ibase.h>

TStatusBD::TStatusBD() : BaseStatusWrapper(TFirebird::Master()->getStatus()) {}

TStatusBD::~TStatusBD() { status->dispose(); }

void TStatusBD::checkException(TStatusBD* pStatus) {
    if (!pStatus->dirty || !(pStatus->getState() & Firebird::IStatus::STATE_ERRORS))
        return;
    const ISC_STATUS* erros = pStatus->getErrors();
    char texto[2048] = {};
    TFirebird::Util()->formatStatus(texto, sizeof texto - 1, pStatus->status);
    char sqlState[6] = {};
    fb_sqlstate(sqlState, erros);
    const long codigo = (erros[0] == isc_arg_gds) ? static_cast<long>(erros[1]) : 0;
    pStatus->clearException();
    throw EBancoDados(QString::fromUtf8(texto).trimmed(), codigo, QString::fromLatin1(sqlState));
}
