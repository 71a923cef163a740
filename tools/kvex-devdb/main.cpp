// kvex-devdb [--charset-none] <file.fdb>: creates a development database for Sorteio KVEX
// with the hotel product's tables, the promotion's own tables and believable demo data,
// owned by the program's database user, with forced writes on and no write access for other
// users. Its text columns are WIN1252, as the hotel product declares them, or, with
// --charset-none, CHARACTER SET NONE holding WIN1252 bytes, as older hotel databases have
// them. Refuses to touch a file that already exists.
#include "TBancoDemo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    const bool charSetNone = args.removeAll(QStringLiteral("--charset-none")) > 0;
    if (args.size() != 2 || args[1].startsWith(u'-')) {
        err << "uso: kvex-devdb [--charset-none] <arquivo.fdb>\n";
        return 2;
    }
    const QString arquivo = QFileInfo(args[1]).absoluteFilePath();
    if (QFileInfo::exists(arquivo)) {
        err << "O arquivo " << arquivo << " já existe; nada foi alterado.\n";
        return 1;
    }
    // A fresh data folder is made for its owner and group only, like the file.
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QFileInfo::exists(pasta) &&
        !(QDir().mkpath(pasta) && QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                   QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup))) {
        err << "Não foi possível criar a pasta " << pasta << ".\n";
        return 1;
    }
    try {
        TBancoDemo::Criar(arquivo, charSetNone ? QStringLiteral("NONE") : QStringLiteral("WIN1252"));
    } catch (const std::exception& e) {
        err << "Não foi possível criar o banco " << arquivo << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    QTextStream(stdout) << "Banco de demonstração criado em " << arquivo << "\n";
    return 0;
}
