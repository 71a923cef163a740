#pragma once

#include "PastaTeste.h"
#include "ServidorTeste.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

#include <QFileInfo>

// A database of the test server for a program whose folder is pPasta: made with every
// table and the program's own user, and named in the KVEX.INI of that folder as lying on
// pServidor ("host/port", the test server or a relay in front of it). Returns its path.
inline QString CriarBancoDoPrograma(const PastaTeste& pPasta, const QString& pServidor) {
    const QString banco = ServidorTeste::PastaBancos() + "/" + ServidorTeste::CriarBanco(TCredenciais::UsuarioAplicacao());
    ServidorTeste::CriarUsuario(banco, TCredenciais::UsuarioAplicacao(), TCredenciais::SenhaAplicacao());
    const QFileInfo info(banco);
    pPasta.Escrever("KVEX.INI", QString("[BD]\r\nNOMSER=%1\r\nCAMBD=%2/\r\nNOMEBANCO=%3\r\n")
                                    .arg(pServidor, info.path(), info.fileName())
                                    .toUtf8());
    return banco;
}

// The first column of the first row of pSql, read as SYSDBA straight from the test server
// (never through a relay); pSemLinha when there is no row.
inline int InteiroComoSysdba(const QString& pBanco, const QString& pSql, int pSemLinha = -1) {
    TConexao c;
    c.SetDatabaseName(ServidorTeste::Host() + ":" + pBanco);
    c.Params() << "user_name=SYSDBA" << "password=" + ServidorTeste::SenhaSysdba();
    c.Open();
    TTransacao t(&c);
    TQuery q(&c, &t);
    q.SQL() << pSql;
    q.Open();
    const int valor = q.Eof() ? pSemLinha : q.Fields(0).AsInteger();
    q.Close();
    t.Commit();
    return valor;
}
