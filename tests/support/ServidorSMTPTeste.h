#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One server of the SMTP fixture that CTest starts ("tls": STARTTLS and AUTH, "plano":
// neither, "porta25": port 25 with STARTTLS) and the messages it has accepted, as the
// fixture stores them: envelope ("de", "para"), "login", "tls", "cabecalhos" (decoded),
// "tipo", "partes" (decoded leaf parts), "bruto".
class ServidorSMTPTeste {
public:
    // Empty when that server is not running.
    static std::optional<ServidorSMTPTeste> Abrir(const QString& pNome);
    static QString ArquivoCA();
    static QString Usuario() { return QStringLiteral("kvex"); }
    static QString Senha() { return QStringLiteral("sorteio-teste"); }

    int Porta() const { return fPorta; }
    // The messages whose envelope names pDestinatario, oldest first.
    QList<QJsonObject> Recebidas(const QString& pDestinatario) const;

private:
    QString fPasta;
    int fPorta = 0;
};
