/*
 * Stands in for the message dialogs while it lives: each message's text is kept on one line for
 * TomarUltima, questions get No or Cancel when offered, and every request for a value is declined.
 */
#include "app/TRespondedorLog.h"

#include "output/TMsgs.h"

#include <QRegularExpression>
#include <utility>

// fAnterior is read before SetRespondedor replaces it, so the destructor can put back whoever
// answered before.
TRespondedorLog::TRespondedorLog() : fAnterior(TMsgs::Respondedor()) {
    TMsgs::SetRespondedor(this);
}

TRespondedorLog::~TRespondedorLog() { TMsgs::SetRespondedor(fAnterior); }

QString TRespondedorLog::UmaLinha(const QString& pTexto) {
    static const QRegularExpression quebras(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(pTexto).replace(quebras, QStringLiteral(" - ")).trimmed();
}

QString TRespondedorLog::TomarUltima() { return std::exchange(fUltima, QString()); }

int TRespondedorLog::Mensagem(const TPedidoMsg& pPedido) {
    fUltima = UmaLinha(pPedido.Texto);
    for (int cautela : {TMsgs::Nao, TMsgs::Cancelar})
        if (pPedido.Botoes.contains(cautela))
            return cautela;
    return pPedido.Botoes.isEmpty() ? TMsgs::Ok : pPedido.Botoes.first();
}

bool TRespondedorLog::Valor(const TPedidoMsg& pPedido, QString&) {
    fUltima = UmaLinha(pPedido.Texto);
    return false;
}
