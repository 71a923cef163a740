#include "DmTeste.h"

#include "db/TCaminho.h"

#include <gtest/gtest.h>

DmTeste::DmTeste() {
    TCaminho::FixarPrograma(fBanco.Pasta());
    TCaminho::FixarSistema(fBanco.Pasta() + "/sistema");
    fDm = std::make_unique<TDm>();
    const bool conectou = fDm->ConectarBancoKVEX();
    EXPECT_TRUE(conectou) << "could not connect to " << fBanco.Arquivo().toStdString();
}

DmTeste::~DmTeste() {
    fDm.reset();
    TCaminho::FixarPrograma({});
    TCaminho::FixarSistema({});
}

QString DmTeste::Ini() const { return fBanco.Pasta() + "/KVEX.INI"; }
