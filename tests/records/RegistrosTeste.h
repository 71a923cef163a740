#pragma once

#include "DmTeste.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "util/TRelogio.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A fresh database and the program's data module for one test, with the clock standing at a
// known moment so that "now" and "today" stamped by the records can be compared.
class RegistrosTeste : public ::testing::Test {
protected:
    static inline const QDateTime kAgora{QDate(2024, 3, 15), QTime(14, 30, 45)};

    void SetUp() override {
        TRelogio::Fixar(kAgora);
        fDm.emplace();
    }
    void TearDown() override {
        fDm.reset();
        TRelogio::Liberar();
    }

    void Executar(const QString& pSql) { fDm->Executar(pSql); }

    // One value seen from a transaction of its own, that is, what is committed.
    QVariant Confirmado(const QString& pSql) {
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        return TDm::GetCod(q.get(), pSql);
    }

    // One value seen from the default transaction, where records without a query work.
    QVariant Valor(const QString& pSql) { return Dm().GetCod(pSql); }

    void InserirPremio(int pCodigo) {
        Executar(
            QStringLiteral("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (%1, 'TV')").arg(pCodigo));
    }

    std::optional<DmTeste> fDm;
};
