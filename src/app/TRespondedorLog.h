#pragma once

#include "output/IRespondedorMsgs.h"

#include <QString>

// Answers the program's messages on a computer without a screen, where nobody is there
// to read them: each message becomes a line of the log, and every question gets the
// cautious answer (No, Cancel), so nothing is confirmed on anyone's behalf. The last text
// is kept: the server's step tells it as the reason it did nothing. Installs itself in
// TMsgs for as long as it lives.
class TRespondedorLog : public IRespondedorMsgs {
public:
    TRespondedorLog();
    ~TRespondedorLog() override;
    TRespondedorLog(const TRespondedorLog&) = delete;
    TRespondedorLog& operator=(const TRespondedorLog&) = delete;

    // The last message since the previous call, on one line; empty when none came.
    QString TomarUltima();

    int Mensagem(const TPedidoMsg& pPedido) override;
    bool Valor(const TPedidoMsg& pPedido, QString& pTexto) override;

    // pTexto on one line: line breaks become " - ".
    static QString UmaLinha(const QString& pTexto);

private:
    IRespondedorMsgs* fAnterior;
    QString fUltima;
};
