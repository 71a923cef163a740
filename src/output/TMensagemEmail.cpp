/*
 * Builds what the SMTP client needs from a message's fields: the header lines, formatted by
 * TCabecalhoEmail; the delivery list of recipients and blind copies; and a check of every address
 * involved.
 */
#include "output/TMensagemEmail.h"

#include "output/TCabecalhoEmail.h"
#include "util/TRelogio.h"

namespace {
// With no addresses the result is empty.
QByteArray Lista(const QList<TEnderecoEmail>& pEnderecos) {
    QList<QByteArray> itens;
    for (const TEnderecoEmail& e : pEnderecos)
        itens << TCabecalhoEmail::Endereco(e.nome, e.email);
    return itens.join(",\r\n "); // one mailbox per folded line keeps lines short
}
} // namespace

QList<QByteArray> TMensagemEmail::Cabecalhos() const {
    QList<QByteArray> r;
    r << "Date: " + TCabecalhoEmail::Data(TRelogio::Agora());
    r << "From: " + TCabecalhoEmail::Endereco(de.nome, de.email);
    if (!responderPara.email.isEmpty())
        r << "Reply-To: " + TCabecalhoEmail::Endereco(responderPara.nome, responderPara.email);
    // The To line is left out when there are only blind copies.
    if (!destinatarios.isEmpty())
        r << "To: " + Lista(destinatarios);
    r << "Subject: " + TCabecalhoEmail::Texto(assunto);
    r << "Message-ID: " + TCabecalhoEmail::MessageId(de.email);
    // Extra headers come after Message-ID, in list order. Their names go out as given; only the
    // values are encoded.
    for (const auto& [nome, valor] : cabecalhosExtras)
        r << nome + ": " + TCabecalhoEmail::Texto(valor);
    // The boundary is added by the MIME writer.
    r << "Content-Type: " + tipoConteudo;
    return r;
}

QStringList TMensagemEmail::Envelope() const {
    QStringList r;
    // Recipients come before blind copies. An address in both lists appears twice.
    for (const auto* lista : {&destinatarios, &copiasOcultas})
        for (const TEnderecoEmail& e : *lista)
            r << e.email.trimmed();
    return r;
}

bool TMensagemEmail::EnderecosSeguros() const {
    if (!TCabecalhoEmail::EnderecoSeguro(de.email.trimmed()) ||
        !TCabecalhoEmail::EnderecoSeguro(responderPara.email.trimmed()))
        return false;
    // An address that is blank after trimming fails the check, but an empty list passes.
    for (const QString& e : Envelope())
        if (e.isEmpty() || !TCabecalhoEmail::EnderecoSeguro(e))
            return false;
    return true;
}
