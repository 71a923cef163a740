#include "app/TInicio.h"
#include "app/TServidorSorteio.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstring>

// Picks the mode from whichever of --servidor or --verificar comes first in argv; without either,
// the windowed program starts. The Brazilian Portuguese locale is set before any mode runs.
int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--servidor") == 0)
            return TServidorSorteio::Principal(argc, argv);
        else if (std::strcmp(argv[i], "--verificar") == 0) {
            QCoreApplication app(argc, argv);
            QTextStream saida(stdout);
            return TInicio::VerificarConexao(saida);
        }
    return TInicio::Executar(argc, argv);
}
