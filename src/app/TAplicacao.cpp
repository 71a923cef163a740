#include "app/TAplicacao.h"

#include "forms/TAparencia.h"
#include "output/TMsgs.h"

#include <exception>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Sorteio KVEX"));
    TAparencia::Aplicar();
}

bool TAplicacao::notify(QObject* pReceptor, QEvent* pEvento) {
    try {
        return QApplication::notify(pReceptor, pEvento);
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    } catch (...) {
        TMsgs::Stop(QStringLiteral("Erro inesperado."));
    }
    return false;
}
