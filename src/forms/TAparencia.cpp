#include "forms/TAparencia.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const char* const kArquivosFontes[] = {"tahoma.ttf", "tahomabd.ttf"};
const char* const kTraducoes[] = {"qtbase"};
} // namespace

QStringList TAparencia::PastasFontes() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"), QStringLiteral("/usr/share/wine/fonts")};
}

// A Tahoma installed on the desktop is used as it is; otherwise the first folder that holds
// the files gives them, regular and bold together.
bool TAparencia::CarregarFontes() {
    if (QFontDatabase::families().contains(kFamilia))
        return true;
    for (const QString& pasta : PastasFontes()) {
        bool achou = false;
        for (const char* arquivo : kArquivosFontes) {
            const QString caminho = QDir(pasta).filePath(QString::fromLatin1(arquivo));
            if (QFileInfo::exists(caminho) && QFontDatabase::addApplicationFont(caminho) >= 0)
                achou = true;
        }
        if (achou)
            break;
    }
    return QFontDatabase::families().contains(kFamilia);
}

bool TAparencia::CarregarTraducoes() {
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool carregou = false;
    for (const char* nome : kTraducoes) {
        auto* tradutor = new QTranslator(QCoreApplication::instance());
        if (tradutor->load(local, QString::fromLatin1(nome), QStringLiteral("_"), pasta) &&
            QCoreApplication::installTranslator(tradutor)) {
            carregou = true;
        } else {
            delete tradutor;
        }
    }
    return carregou;
}

QFont TAparencia::Fonte() { return QFont(kFamilia, kPontos); }

bool TAparencia::Aplicar() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    CarregarTraducoes();
    const bool temFonte = CarregarFontes();
    QApplication::setFont(Fonte());
    // Qt would add the application's display name to every caption ("Login — Sorteio
    // KVEX"), which cuts the captions of the narrow windows: the captions are the windows'.
    QGuiApplication::setApplicationDisplayName(QString());
    return temFonte;
}
