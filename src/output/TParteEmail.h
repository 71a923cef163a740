#pragma once

#include <QByteArray>
#include <QString>

// One leaf part of a message: bytes given here, or the contents of a file when `arquivo`
// is set. Every part travels base64-encoded, so any byte survives any relay.
struct TParteEmail {
    QByteArray tipo;          // "text/html", "text/plain"; empty lets the file name decide
    QByteArray charset;       // of text parts
    QByteArray conteudo;
    QString arquivo;
    QByteArray disposicao;    // "inline", "attachment"; empty for none
    QByteArray contentId;     // for inline parts that the HTML refers to by cid:
};
