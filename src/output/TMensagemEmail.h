#pragma once

#include "output/TEnderecoEmail.h"
#include "output/TParteEmail.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

// A message being put together: who it is from and to, its headers and its parts. It knows
// nothing of the transport; the SMTP client turns it into the envelope and the MIME body.
class TMensagemEmail {
public:
    void Limpar() { *this = TMensagemEmail(); }

    // Header lines as sent, Date and Message-ID made now. Blind copies stay out: a Bcc
    // line would show every recipient who the hidden ones are.
    QList<QByteArray> Cabecalhos() const;
    // Every address the server must deliver to: recipients, then blind copies.
    QStringList Envelope() const;
    // Every address involved is safe to put in an SMTP command or a header line.
    bool EnderecosSeguros() const;

    TEnderecoEmail de;
    TEnderecoEmail responderPara;
    QList<TEnderecoEmail> destinatarios;
    QList<TEnderecoEmail> copiasOcultas;
    QString assunto;
    QByteArray tipoConteudo = "multipart/mixed";
    QList<QPair<QByteArray, QString>> cabecalhosExtras;
    QList<TParteEmail> partes;
};
