/*
 * Scripted answers are consumed first in, first out, and every request is appended to fPedidos
 * before it is answered. The constructor saves the previous responder and the destructor puts it
 * back, so nested instances must be destroyed in reverse order of creation.
 */
#include "output/TRespondedorRoteiro.h"

#include "output/TMsgs.h"

TRespondedorRoteiro::TRespondedorRoteiro() : fAnterior(TMsgs::Respondedor()) {
    TMsgs::SetRespondedor(this);
}

TRespondedorRoteiro::~TRespondedorRoteiro() { TMsgs::SetRespondedor(fAnterior); }

void TRespondedorRoteiro::Responder(int pBotao) { fBotoes.enqueue(pBotao); }

void TRespondedorRoteiro::ResponderValor(std::optional<QString> pTexto) {
    fValores.enqueue(std::move(pTexto));
}

int TRespondedorRoteiro::Mensagem(const TPedidoMsg& pPedido) {
    fPedidos.append(pPedido);
    return fBotoes.isEmpty() ? pPedido.BotaoPadrao : fBotoes.dequeue();
}

bool TRespondedorRoteiro::Valor(const TPedidoMsg& pPedido, QString& pTexto) {
    fPedidos.append(pPedido);
    // No value is scripted, so the prompt counts as OK and pTexto keeps whatever the caller put in
    // it.
    if (fValores.isEmpty())
        return true;
    const std::optional<QString> resposta = fValores.dequeue();
    if (resposta)
        pTexto = *resposta;
    return resposta.has_value();
}
