/*
 * Shows every dialog either as a real Qt box or prompt, or through the installed IRespondedorMsgs.
 * Each public call describes its dialog as a TPedidoMsg. Mostrar and PegarValor hand that request
 * to the answerer when one is set, and otherwise to MostrarCaixa or MostrarPrompt. BotaoQt and
 * CodigoDe translate between the TMsgs codes and QMessageBox buttons. The answerer is a single
 * pointer shared by every call.
 */
#include "output/TMsgs.h"

#include "output/TFPegarValor.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Not owned. Null means real dialogs.
IRespondedorMsgs* gRespondedor = nullptr;

// For example, 48|4 is 52, and 52 & 0xF0 is 48, which gives Warning.
QMessageBox::Icon IconeQt(int pIcone) {
    // Callers may pass the icon flag mixed with other box flags: only its nibble counts.
    switch (pIcone & 0xF0) {
    case TMsgs::IconeErro: return QMessageBox::Critical;
    case TMsgs::IconePergunta: return QMessageBox::Question;
    case TMsgs::IconeAviso: return QMessageBox::Warning;
    case TMsgs::IconeInfo: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// An unknown code becomes an OK button.
QMessageBox::StandardButton BotaoQt(int pCodigo) {
    switch (pCodigo) {
    case TMsgs::Cancelar: return QMessageBox::Cancel;
    case TMsgs::Sim: return QMessageBox::Yes;
    case TMsgs::Nao: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// Any other result maps to TMsgs::Ok.
int CodigoDe(int pBotaoQt) {
    switch (pBotaoQt) {
    case QMessageBox::Cancel: return TMsgs::Cancelar;
    case QMessageBox::Yes: return TMsgs::Sim;
    case QMessageBox::No: return TMsgs::Nao;
    default: return TMsgs::Ok;
    }
}

// For example, "42" gives qint64 42, while "12a" or an empty text gives 0.
QVariant ValorDigitado(const QString& pTexto, bool pSoNumeros) {
    if (!pSoNumeros)
        return pTexto;
    bool ok = false;
    const qint64 numero = pTexto.toLongLong(&ok);
    return ok ? numero : qint64(0);
}

} // namespace

void TMsgs::SetRespondedor(IRespondedorMsgs* pRespondedor) { gRespondedor = pRespondedor; }

IRespondedorMsgs* TMsgs::Respondedor() { return gRespondedor; }

TPedidoMsg TMsgs::PedidoOk(const QString& pTitulo, const QString& pTexto, int pIcone) {
    TPedidoMsg pedido;
    pedido.Titulo = pTitulo;
    pedido.Texto = pTexto;
    pedido.Icone = pIcone;
    pedido.Botoes = {Ok};
    pedido.BotaoPadrao = Ok;
    return pedido;
}

int TMsgs::Atencao(const QString& pTexto) {
    return Mostrar(PedidoOk(QStringLiteral("Atenção!"), pTexto, IconeAviso));
}

int TMsgs::Stop(const QString& pTexto) {
    return Mostrar(PedidoOk(QStringLiteral("Atenção!"), pTexto, IconeErro));
}

int TMsgs::Info(const QString& pTexto) {
    return Mostrar(PedidoOk(QStringLiteral("Informação!"), pTexto, IconeInfo));
}

int TMsgs::Erro(const QString& pTexto) {
    return Mostrar(PedidoOk(QStringLiteral("Erro"), pTexto, IconeErro));
}

bool TMsgs::Confirma(const QString& pTexto, int pDefButton, int pIcon) {
    TPedidoMsg pedido;
    pedido.Titulo = QStringLiteral("Confirmação!");
    pedido.Texto = pTexto;
    pedido.Icone = pIcon;
    pedido.Botoes = {Sim, Nao};
    // Any value other than 2 leaves Yes as the default.
    pedido.BotaoPadrao = pDefButton == 2 ? Nao : Sim;
    return Mostrar(pedido) == Sim;
}

bool TMsgs::PegarValor(const QString& pTitulo, const QString& pTexto, QVariant& pValor,
                       bool pSoNumeros) {
    TPedidoMsg pedido;
    pedido.Titulo = pTitulo;
    pedido.Texto = pTexto;
    pedido.Botoes = {Ok, Cancelar};
    pedido.BotaoPadrao = Ok;
    pedido.PedeValor = true;
    // A null value starts the field empty.
    pedido.Valor = pValor.isNull() ? QString() : pValor.toString();
    pedido.SoNumeros = pSoNumeros;

    // Starts as the shown text, so an answerer that changes nothing returns it unchanged.
    QString digitado = pedido.Valor;
    const bool ok = gRespondedor ? gRespondedor->Valor(pedido, digitado)
                                 : MostrarPrompt(pedido, digitado);
    // On Cancel the caller's value is not touched.
    if (ok)
        pValor = ValorDigitado(digitado, pSoNumeros);
    return ok;
}

int TMsgs::Mostrar(const TPedidoMsg& pPedido) {
    return gRespondedor ? gRespondedor->Mensagem(pPedido) : MostrarCaixa(pPedido);
}

int TMsgs::MostrarCaixa(const TPedidoMsg& pPedido) {
    // The box is parented to the active window, which may be null when no window has focus.
    QMessageBox caixa(IconeQt(pPedido.Icone), pPedido.Titulo, pPedido.Texto,
                      QMessageBox::NoButton, QApplication::activeWindow());
    // Texts come from data (guest names, addresses): never interpret them as markup.
    caixa.setTextFormat(Qt::PlainText);
    // Buttons appear in the order of Botoes.
    for (int codigo : pPedido.Botoes)
        caixa.addButton(BotaoQt(codigo));
    caixa.setDefaultButton(BotaoQt(pPedido.BotaoPadrao));
    return CodigoDe(caixa.exec());
}

bool TMsgs::MostrarPrompt(const TPedidoMsg& pPedido, QString& pTexto) {
    TFPegarValor janela(pPedido.Titulo, pPedido.Texto, pPedido.Valor, pPedido.SoNumeros,
                        QApplication::activeWindow());
    // A rejected prompt leaves pTexto as it was.
    if (janela.exec() != QDialog::Accepted)
        return false;
    pTexto = janela.Valor();
    return true;
}
