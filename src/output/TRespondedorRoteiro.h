#pragma once

#include "output/IRespondedorMsgs.h"

#include <QList>
#include <QQueue>
#include <optional>

// Answers the program's messages from a script and keeps every request it saw. It
// installs itself in TMsgs for as long as it lives and then puts back whatever answered
// before. With nothing scripted it behaves like a user who presses Enter: the default
// button, or OK with the value left as shown.
class TRespondedorRoteiro : public IRespondedorMsgs {
public:
    TRespondedorRoteiro();
    ~TRespondedorRoteiro() override;
    TRespondedorRoteiro(const TRespondedorRoteiro&) = delete;
    TRespondedorRoteiro& operator=(const TRespondedorRoteiro&) = delete;

    // Next message box answer: a button code (TMsgs::Sim, TMsgs::Nao...).
    void Responder(int pBotao);
    // Next value prompt answer: the text typed and OK, or std::nullopt for Cancel.
    void ResponderValor(std::optional<QString> pTexto);

    const QList<TPedidoMsg>& Pedidos() const { return fPedidos; }
    void Limpar() { fPedidos.clear(); }

    int Mensagem(const TPedidoMsg& pPedido) override;
    bool Valor(const TPedidoMsg& pPedido, QString& pTexto) override;

private:
    IRespondedorMsgs* fAnterior;
    QList<TPedidoMsg> fPedidos;
    QQueue<int> fBotoes;
    QQueue<std::optional<QString>> fValores;
};
