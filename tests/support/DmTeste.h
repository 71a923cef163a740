#pragma once

#include "BancoTeste.h"
#include "db/TDm.h"

#include <memory>

// A data module connected, as the program connects at start-up, to a fresh test database
// that lies in the program's folder, which is also its data folder, as kvex.fdb. Tests that need the program's records and
// commands start from here.
class DmTeste {
public:
    explicit DmTeste(const QString& pCharSet = BancoTeste::CharSetPadrao());
    ~DmTeste();
    TDm& Modulo() { return *fDm; }
    QString Pasta() const { return fBanco.Pasta(); }
    QString Ini() const;
    // A statement on a transaction of its own, committed at once, as the hotel product
    // leaves its rows: they exist before the code under test starts its work.
    void Executar(const QString& pSql);

private:
    BancoTeste fBanco;
    std::unique_ptr<TDm> fDm;
};
