/*
 * Gives this computer's host name up to its first dot, cut to 15 characters, computed once.
 */
#include "util/TApi.h"

#include <QSysInfo>

QString TApi::NomeComputador() {
    static const QString nome = [] {
        QString host = QSysInfo::machineHostName();
        const qsizetype ponto = host.indexOf(u'.');
        if (ponto >= 0)
            host.truncate(ponto);
        return host.left(15);
    }();
    return nome;
}
