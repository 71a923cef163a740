#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "SupressoesLsan.h"
#include "forms/TAparencia.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never reach the desk's own data folder, which may hold a real database.
    QTemporaryDir dados;
    qputenv("XDG_DATA_HOME", dados.path().toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    // Windows are tested with the font and the texts the desk sees.
    TAparencia::Aplicar();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
