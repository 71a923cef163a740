/*
 * Keeps a red label in step with the notice sender: it refreshes itself each time a sending
 * finishes, and shows either the sending line or the count of pending notices, hiding when there
 * is neither.
 */
#include "app/TIndicadorAvisos.h"

#include "commands/TAvisosPendentes.h"
#include "commands/TEnvioAvisos.h"

#include <exception>

TIndicadorAvisos::TIndicadorAvisos(QWidget* pPai) : QLabel(pPai) {
    setObjectName(QStringLiteral("lblAvisoPendente"));
    setStyleSheet(QStringLiteral("color: #b00000;"));
    // Without a sender instance nothing triggers a refresh on its own; the label changes only when
    // Atualizar is called.
    if (TEnvioAvisos* envio = TEnvioAvisos::Instancia())
        connect(envio, &TEnvioAvisos::Concluido, this, [this] { Atualizar(); });
    hide();
}

void TIndicadorAvisos::Atualizar() {
    QString texto;
    try {
        const TEnvioAvisos* envio = TEnvioAvisos::Instancia();
        // The count is read before the busy check, so a failure reading it leaves the text empty
        // even while a notice is being sent.
        const int pendentes = TAvisosPendentes::QuantidadePendente();
        if (envio && envio->Ocupado())
            texto = QStringLiteral("Enviando aviso por e-mail...");
        else if (pendentes == 1)
            texto = QStringLiteral("1 aviso por e-mail pendente");
        else if (pendentes > 1)
            texto = QStringLiteral("%1 avisos por e-mail pendentes").arg(pendentes);
    } catch (const std::exception&) {
        texto.clear();
    }
    setText(texto);
    setVisible(!texto.isEmpty());
}
