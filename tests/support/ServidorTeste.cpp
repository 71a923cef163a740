/*
 * Reads what the fbserver fixture wrote in its folder, the port and the SYSDBA password, and uses
 * it to act on that server. It can run statements as SYSDBA, manage users, create databases and
 * write a KVEX.INI that points the program at one of them. Nothing is cached: every call reads the
 * files again.
 */
#include "ServidorTeste.h"

#include "PastaTeste.h"
#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TConexao.h"
#include "db/TEsquema.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUuid>

namespace {
QString PastaServidor() { return PastaDadosTeste() + "/fbserver"; }

// One line the fixture wrote in its folder; empty while no server of this run is up.
QString LerFixture(const QString& pNome) {
    QFile f(PastaServidor() + "/" + pNome);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}
} // namespace

int ServidorTeste::Porta() { return LerFixture(QStringLiteral("porta")).toInt(); }

QString ServidorTeste::Host() { return QStringLiteral("127.0.0.1/%1").arg(Porta()); }

bool ServidorTeste::Disponivel() {
    // A missing port file reads as 0, so no connection is tried.
    if (Porta() <= 0)
        return false;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(Porta()));
    // Waits up to two seconds for the TCP connection.
    return s.waitForConnected(2000);
}

QString ServidorTeste::PastaBancos() { return PastaServidor() + "/bancos"; }

QString ServidorTeste::SenhaSysdba() { return LerFixture(QStringLiteral("sysdba.senha")); }

void ServidorTeste::ComoSysdba(const QString& pBanco, const QString& pSql) {
    TConexao c;
    c.SetDatabaseName(Host() + ":" + pBanco);
    c.Params() << "user_name=SYSDBA" << "password=" + SenhaSysdba() << "lc_ctype=UTF8";
    c.Open();
    TTransacao t(&c);
    TQuery q(&c, &t);
    q.SQL() << pSql;
    q.ExecSQL();
    // An error from Open or ExecSQL propagates before the commit.
    t.Commit();
}

void ServidorTeste::CriarUsuario(const QString& pBanco, const QString& pUsuario, const QString& pSenha) {
    // Dropping first lets the create succeed when the user already exists.
    ApagarUsuario(pBanco, pUsuario);
    ComoSysdba(pBanco, QString("CREATE USER %1 PASSWORD '%2'").arg(pUsuario, pSenha));
}

void ServidorTeste::ApagarUsuario(const QString& pBanco, const QString& pUsuario) {
    try {
        // Database errors, an absent user among them, are swallowed; any other exception passes
        // on.
        ComoSysdba(pBanco, QString("DROP USER %1").arg(pUsuario));
    } catch (const EBancoDados&) {
    }
}

QString ServidorTeste::CriarBanco(const QString& pDono) {
    // The first twelve of the UUID's 32 hex digits, giving a name such as "t-3f2a9c01b7e4.fdb".
    const QString nome = "t-" + QUuid::createUuid().toString(QUuid::Id128).left(12) + ".fdb";
    const QString arquivo = PastaBancos() + "/" + nome;
    {
        // Made by the embedded engine so that its owner is exactly pDono.
        TConexao c;
        c.SetDatabaseName(arquivo);
        c.Params() << "user_name=" + pDono << "lc_ctype=UTF8";
        TEsquema::CriarBanco(c);
    }
    // The folder gives its files the server's group; no one else may write them.
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return nome;
}

void ServidorTeste::ProgramaEm(const PastaTeste& pPasta, const QString& pBanco) {
    const QFileInfo banco(pBanco);
    pPasta.Escrever("KVEX.INI", QString("[BD]\r\nNOMSER=%3\r\nCAMBD=%1/\r\nNOMEBANCO=%2\r\n"
                                        "[SERV_TCP]\r\nSERV=127.0.0.1\r\nPORTA=0\r\n")
                                    .arg(banco.path(), banco.fileName(), Host())
                                    .toUtf8());
    // Only the program and system folders are set; the data folder is left as it was.
    TCaminho::FixarPrograma(pPasta.Caminho());
    TCaminho::FixarSistema(pPasta.Arquivo("sistema"));
}

void ServidorTeste::ProgramaDeVolta() {
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
}
