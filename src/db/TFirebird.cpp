#include "db/TFirebird.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

Firebird::IMaster* TFirebird::Master() {
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* TFirebird::Util() { return Master()->getUtilInterface(); }

Firebird::IProvider* TFirebird::Provider() {
    static Firebird::IProvider* provider = [] {
        PrepararAmbiente();
        return Master()->getDispatcher();
    }();
    return provider;
}

void TFirebird::PrepararAmbiente() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    // The engine's default lock folder belongs to group firebird; a desk user outside that
    // group could not open the local database at all.
    const QString pasta = QDir::tempPath() + QStringLiteral("/kvex-firebird-%1").arg(getuid());
    QDir().mkpath(pasta);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
}
