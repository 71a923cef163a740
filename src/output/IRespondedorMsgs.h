#pragma once

#include "output/TPedidoMsg.h"

#include <QString>

// Whoever answers the program's messages instead of a person at the screen: tests that
// script the answers, or a draw server that runs with nobody in front of it. Installed
// with TMsgs::SetRespondedor; while one is installed no dialog is shown at all.
class IRespondedorMsgs {
public:
    virtual ~IRespondedorMsgs() = default;

    // Answers a message box with the code of the button "pressed".
    virtual int Mensagem(const TPedidoMsg& pPedido) = 0;

    // Answers a value prompt: true for OK with the typed text in pTexto, false for Cancel.
    virtual bool Valor(const TPedidoMsg& pPedido, QString& pTexto) = 0;
};
