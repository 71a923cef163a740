/*
 * Reads what an SMTP fixture leaves on disk. Each server has a folder under the shared test-data
 * folder holding its port in a file and its accepted messages as JSON files in caixa.
 */
#include "ServidorSMTPTeste.h"

#include "PastaTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
QString PastaSmtp() { return PastaDadosTeste() + "/smtp"; }
} // namespace

std::optional<ServidorSMTPTeste> ServidorSMTPTeste::Abrir(const QString& pNome) {
    ServidorSMTPTeste s;
    s.fPasta = PastaSmtp() + '/' + pNome;
    QFile porta(s.fPasta + "/porta");
    if (!porta.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A missing, empty or non-numeric file gives 0 from toInt, and that is rejected below.
    s.fPorta = porta.readAll().trimmed().toInt();
    if (s.fPorta <= 0)
        return std::nullopt;
    return s;
}

QString ServidorSMTPTeste::ArquivoCA() { return PastaSmtp() + "/cert.pem"; }

QList<QJsonObject> ServidorSMTPTeste::Recebidas(const QString& pDestinatario) const {
    QList<QJsonObject> r;
    QDir caixa(fPasta + "/caixa");
    // Names start with the arrival time in nanoseconds, so name order is arrival order.
    for (const QString& nome : caixa.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile f(caixa.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // A file that isn't valid JSON yields an empty object, which matches no recipient.
        const QJsonObject msg = QJsonDocument::fromJson(f.readAll()).object();
        if (msg.value("para").toArray().contains(pDestinatario))
            r << msg;
    }
    return r;
}
