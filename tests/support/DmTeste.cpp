/*
 * Connects a new TDm to a BancoTeste copy. The program, system and data folders are all pointed at
 * the copy's folder before connecting, and are reset to empty only after the module is destroyed.
 * Executar commits each statement on a transaction of its own.
 */
#include "DmTeste.h"

#include "db/TCaminho.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

#include <gtest/gtest.h>

DmTeste::DmTeste(const QString& pCharSet) : fBanco(pCharSet) {
    TCaminho::FixarPrograma(fBanco.Pasta());
    TCaminho::FixarSistema(fBanco.Pasta() + "/sistema");
    TCaminho::FixarDados(fBanco.Pasta());
    fDm = std::make_unique<TDm>();
    const bool conectou = fDm->ConectarBancoKVEX();
    EXPECT_TRUE(conectou) << "could not connect to " << fBanco.Arquivo().toStdString();
}

DmTeste::~DmTeste() {
    fDm.reset();
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
    TCaminho::FixarDados({});
}

QString DmTeste::Ini() const { return fBanco.Pasta() + "/KVEX.INI"; }

void DmTeste::Executar(const QString& pSql) {
    std::unique_ptr<TTransacao> t(fDm->GetTransaction());
    {
        std::unique_ptr<TQuery> q(fDm->GetQuery(t.get()));
        q->SQL() = QStringList{pSql};
        q->ExecSQL();
    }
    t->Commit();
}
