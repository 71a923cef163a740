#include "ServidorTeste.h"

#include "PastaTeste.h"
#include "db/EBancoDados.h"
#include "db/TConexao.h"
#include "db/TEsquema.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUuid>

bool ServidorTeste::Disponivel() {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    return s.waitForConnected(2000);
}

QString ServidorTeste::PastaBancos() { return PastaDadosTeste() + "/fbserver/bancos"; }

QString ServidorTeste::SenhaSysdba() {
    QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("masterkey");
    const auto m = QRegularExpression(QStringLiteral("ISC_PASSWORD=\"?([^\"\\n]*)\"?")).match(QString::fromUtf8(f.readAll()));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("masterkey");
}

void ServidorTeste::ComoSysdba(const QString& pBanco, const QString& pSql) {
    TConexao c;
    c.SetDatabaseName("127.0.0.1:" + pBanco);
    c.Params() << "user_name=SYSDBA" << "password=" + SenhaSysdba() << "lc_ctype=UTF8";
    c.Open();
    TTransacao t(&c);
    TQuery q(&c, &t);
    q.SQL() << pSql;
    q.ExecSQL();
    t.Commit();
}

void ServidorTeste::CriarUsuario(const QString& pBanco, const QString& pUsuario, const QString& pSenha) {
    ApagarUsuario(pBanco, pUsuario);
    ComoSysdba(pBanco, QString("CREATE USER %1 PASSWORD '%2'").arg(pUsuario, pSenha));
}

void ServidorTeste::ApagarUsuario(const QString& pBanco, const QString& pUsuario) {
    try {
        ComoSysdba(pBanco, QString("DROP USER %1").arg(pUsuario));
    } catch (const EBancoDados&) {
    }
}

QString ServidorTeste::CriarBanco(const QString& pDono) {
    const QString nome = "t-" + QUuid::createUuid().toString(QUuid::Id128).left(12) + ".fdb";
    const QString arquivo = PastaBancos() + "/" + nome;
    {
        // Made by the embedded engine so that its owner is exactly pDono.
        TConexao c;
        c.SetDatabaseName(arquivo);
        c.Params() << "user_name=" + pDono << "lc_ctype=UTF8";
        TEsquema::CriarBanco(c);
    }
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                       QFile::ReadOther | QFile::WriteOther);
    return nome;
}
