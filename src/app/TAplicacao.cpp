#include "app/TAplicacao.h"

#include "db/TCausaBD.h"
#include "db/TReconexao.h"
#include "forms/TAparencia.h"
#include "output/TMsgs.h"

#include <QEvent>

#include <exception>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Sorteio KVEX"));
    TAparencia::Aplicar();
}

namespace {
// A click or a key is the next step after the connection was lost: reconnect before it.
void ReconectarSePreciso(const QEvent* pEvento) {
    const QEvent::Type tipo = pEvento->type();
    if ((tipo == QEvent::MouseButtonPress || tipo == QEvent::KeyPress) && TReconexao::Pendente())
        TReconexao::Verificar();
}
} // namespace

bool TAplicacao::notify(QObject* pReceptor, QEvent* pEvento) {
    try {
        ReconectarSePreciso(pEvento);
        return QApplication::notify(pReceptor, pEvento);
    } catch (const std::exception& e) {
        // In the desk's words, with the server's reason after them.
        TMsgs::Stop(TCausaBD::Explicar(e));
    } catch (...) {
        TMsgs::Stop(QStringLiteral("Erro inesperado."));
    }
    return false;
}
