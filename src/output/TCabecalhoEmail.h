#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Header field values as they go on the wire: 7-bit, one logical line each. Texts come
// from the hotel's settings and from callers, so they are cleaned here rather than trusted.
class TCabecalhoEmail {
public:
    // Free text (Subject): control characters become spaces, so no caller can add a header
    // line; non-ASCII text goes as RFC 2047 encoded words in UTF-8.
    static QByteArray Texto(const QString& pTexto);
    // A mailbox for From, To and Reply-To: "Name" <address>, or the address alone.
    static QByteArray Endereco(const QString& pNome, const QString& pEmail);
    // RFC 5322 date in the moment's own offset, with English names whatever the locale.
    static QByteArray Data(const QDateTime& pMomento);
    // A new globally unique Message-ID under the sender's domain.
    static QByteArray MessageId(const QString& pEmailRemetente);
    // An address that can go in MAIL FROM / RCPT TO and headers without breaking them:
    // printable ASCII only, none of the characters that end or split an address.
    static bool EnderecoSeguro(const QString& pEmail);

private:
    static QString SemControle(const QString& pTexto);
    static QByteArray PalavrasCodificadas(const QString& pTexto);
};
