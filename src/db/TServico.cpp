/*
 * Attaches to a Firebird service manager using the user_name and password lines of Params plus a
 * connect timeout, keeping the handle until Detach or destruction. Attach detaches first, so
 * calling it again never holds two attachments.
 */
#include "db/TServico.h"

#include "db/EBancoDados.h"
#include "db/TFirebird.h"
#include "db/TStatusBD.h"

#include <ibase.h>

using namespace Firebird;

TServico::~TServico() { Detach(); }

QString TServico::NomeServico() const {
    if (fProtocolo == TProtocolo::TCP)
        return fServidor.trimmed() + QStringLiteral(":service_mgr");
    return QStringLiteral("service_mgr");
}

void TServico::Attach() {
    Detach();
    TStatusBD st;
    IXpbBuilder* spb = TFirebird::Util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    // A line without '=' gives indexOf -1, so both name and value are the whole line; lines with
    // any other name are ignored.
    for (const QString& linha : fParams) {
        const qsizetype igual = linha.indexOf(u'=');
        const QString nome = linha.left(igual).trimmed().toLower();
        // Only the name is trimmed and lowercased; "password = x" sends " x" with its leading
        // space.
        const QByteArray valor = linha.mid(igual + 1).toUtf8();
        if (nome == QLatin1String("user_name"))
            spb->insertString(&st, isc_spb_user_name, valor.constData());
        else if (nome == QLatin1String("password"))
            spb->insertString(&st, isc_spb_password, valor.constData());
    }
    // Zero or a negative value leaves the item out of the buffer.
    if (fTempoConexao > 0)
        spb->insertInt(&st, isc_spb_connect_timeout, fTempoConexao);
    // The bytes are copied out because the buffer belongs to the builder that dispose frees next.
    const QByteArray bytes(reinterpret_cast<const char*>(spb->getBuffer(&st)), spb->getBufferLength(&st));
    spb->dispose();
    // A refused attach throws from TStatusBD before the assignment, so fHandle stays null, as
    // Detach left it.
    fHandle = TFirebird::Provider()->attachServiceManager(&st, NomeServico().toUtf8().constData(),
                                                          bytes.size(),
                                                          reinterpret_cast<const unsigned char*>(bytes.constData()));
}

void TServico::Detach() {
    TStatusBD::Encerrar(fHandle, &IService::detach<TStatusBD>);
}
