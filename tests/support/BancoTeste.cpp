/*
 * Gives each test a database file copied from a template that is built once per schema and
 * character set and reused across runs.
 */
#include "BancoTeste.h"

#include "PastaTeste.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TEsquema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLockFile>

QString BancoTeste::CharSetPadrao() {
    // An unset or blank variable means WIN1252; any other value is upper-cased.
    const QString charSet = qEnvironmentVariable("KVEX_TEST_CHARSET").trimmed().toUpper();
    return charSet.isEmpty() ? QStringLiteral("WIN1252") : charSet;
}

QString BancoTeste::Modelo(const QString& pCharSet) {
    // The first 12 hex digits of a SHA-1 over the schema commands and the character set, so a
    // changed schema gets a new template file.
    const QByteArray assinatura =
        QCryptographicHash::hash((TEsquema::Comandos().join(u';') + pCharSet).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    const QString modelo = PastaDadosTeste() + "/modelo-" + assinatura + ".fdb";
    // The lock stops parallel test processes from building the same template; a lock left by a
    // dead process is taken over after 60 seconds.
    QLockFile trava(modelo + ".lock");
    trava.setStaleLockTime(60000);
    trava.lock();
    if (!QFile::exists(modelo)) {
        // The template is built under another name and then renamed, so an interrupted build never
        // shows up as the template.
        const QString temporario = modelo + ".novo";
        QFile::remove(temporario);
        {
            TConexao c;
            c.SetDatabaseName(temporario);
            c.Params() << "user_name=" + TCredenciais::UsuarioAplicacao() << "lc_ctype=UTF8";
            TEsquema::CriarBanco(c, pCharSet);
        }
        QFile::rename(temporario, modelo);
    }
    return modelo;
}

BancoTeste::BancoTeste(const QString& pCharSet) : fDir(PastaDadosTeste() + "/bd-XXXXXX") {
    fArquivo = fDir.filePath("kvex.fdb");
    QFile::copy(Modelo(pCharSet), fArquivo);
    QFile::setPermissions(fArquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
}

BancoTeste::~BancoTeste() = default;
