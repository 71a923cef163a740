#include "app/TInicio.h"

#include <QCoreApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Sorteio KVEX"));
    QTextStream saida(stdout);
    return TInicio::Executar(saida);
}
