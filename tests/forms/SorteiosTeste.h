/*
 * Test fixture for the draw windows, over DmTeste. The constructor fixes the clock, logs user 7
 * in, makes commands open JanelaLocalizarTeste as the prize lookup, and inserts three prizes. The
 * destructor undoes this in reverse. Inserir and InserirCupom write rows straight through SQL, and
 * Ler loads a draw through TSorteio. EscolherNaLocalizacao plays the user of the lookup window.
 */
#pragma once

#include "../output/DirigirModal.h"

#include "DmTeste.h"
#include "access/TCmdUsuario.h"
#include "commands/IJanelaLocalizar.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "forms/TFLocalizar.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The prize lookup of the commands layer, shown in the real lookup window.
class JanelaLocalizarTeste : public IJanelaLocalizar {
public:
    void Configurar(const QString& pScript, const QList<int>& pTamanho, int pStretch) override {
        fJanela->Configurar(pScript, pTamanho, pStretch);
    }
    bool Abrir(TComando* pComando) override { return fJanela->Abrir(pComando); }
    int GetCodigoSelecionado(int pCol) const override { return fJanela->GetCodigoSelecionado(pCol); }

private:
    // Each instance loads its own TFLocalizar and forwards every call to it.
    std::unique_ptr<TFLocalizar> fJanela = TFLocalizar::Carregar();
};

// Picks the row of the prize with code pCodigo in the open lookup window, or cancels it
// when there is no such code.
inline void EscolherNaLocalizacao(QWidget* pModal, std::optional<int> pCodigo) {
    auto* grid = pModal->findChild<QTableWidget*>(QStringLiteral("Grid"));
    // A failed ASSERT returns from this void function, so nothing below runs on a window without
    // Grid.
    ASSERT_TRUE(grid) << "the prize lookup did not open";
    if (!pCodigo) {
        // With no code given, the window is rejected as the user's cancel.
        static_cast<QDialog*>(pModal)->reject();
        return;
    }
    for (int linha = 0; linha < grid->rowCount(); ++linha) {
        // Compares column 0 as an integer. Setting the current cell before clicking btnOK makes
        // the window return that row.
        if (grid->item(linha, 0) && grid->item(linha, 0)->text().toInt() == *pCodigo) {
            grid->setCurrentCell(linha, 0);
            pModal->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            return;
        }
    }
    // The window is left open here, for whoever drives it to close.
    ADD_FAILURE() << "prize " << *pCodigo << " is not in the lookup";
}

// A database with three prizes (two of them sharing a description), a clock standing on
// 15/03/2024, user 7 logged in and the message dialogs answered from a script.
class SorteiosTeste : public ::testing::Test {
protected:
    SorteiosTeste() {
        TRelogio::Fixar(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
        TCmdUsuario::GetInstance().SetUsuario(7);
        IJanelaLocalizar::SetFabrica([] { return std::make_unique<JanelaLocalizarTeste>(); });
        // db is built before this body runs, so these rows go to the test database. Prizes 2 and 3
        // share a description, so a test can tell them apart only by code.
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'TV LED 42')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (2, 'Jantar para dois')");
        db.Executar("INSERT INTO premio (pre_codigo, pre_descricao) VALUES (3, 'Jantar para dois')");
    }
    ~SorteiosTeste() override {
        IJanelaLocalizar::SetFabrica({});
        TCmdUsuario::GetInstance().DesativaUsuario();
        TRelogio::Liberar();
    }

    void InserirCupom(int pCodigo, const QString& pNome) {
        db.Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_nome) VALUES (%1, '%2')")
                        .arg(pCodigo)
                        .arg(pNome));
    }

    struct Sorteio {
        int codigo;
        QDateTime data;
        int tipo = TSorteio::tpDiario;
        int status = TSorteio::stARealizar;
        int cupom = 0;
        bool retirado = false;
        bool automatico = false;
        int premio = 1;
    };
    void Inserir(const Sorteio& s) {
        // Month and year come from data. For example, Dia(5) gives '2024-03-05 23:59:59', month 3
        // and year 2024. A coupon of 0 is written as NULL, and sor_usuarg is always 1.
        db.Executar(QStringLiteral("INSERT INTO sorteio (sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, "
                                   "cps_codgan, pre_codigo, sor_usuarg, sor_status, sor_automatico, sor_pretirado) "
                                   "VALUES (%1, '%2', %3, %4, %5, %6, %7, 1, %8, %9, %10)")
                        .arg(s.codigo)
                        .arg(s.data.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                        .arg(s.data.date().month())
                        .arg(s.data.date().year())
                        .arg(s.tipo)
                        .arg(s.cupom ? QString::number(s.cupom) : QStringLiteral("NULL"))
                        .arg(s.premio)
                        .arg(s.status)
                        .arg(int(s.automatico))
                        .arg(int(s.retirado)));
    }

    // The draw as stored now, or nothing when there is no such draw.
    std::unique_ptr<TSorteio> Ler(int pCodigo) {
        // Counting first makes a missing code return nullptr instead of loading an empty draw.
        if (Dm().GetCod(QStringLiteral("SELECT COUNT(*) FROM sorteio WHERE sor_codigo = %1").arg(pCodigo)).toInt() == 0)
            return nullptr;
        auto sorteio = std::make_unique<TSorteio>(pCodigo, fQry.get());
        sorteio->Carregar();
        return sorteio;
    }

    static QDateTime Dia(int pDia, int pMes = 3, int pAno = 2024) {
        // Draw dates stand at the last second of the day.
        return QDateTime(QDate(pAno, pMes, pDia), QTime(23, 59, 59));
    }

    DmTeste db;
    TRespondedorRoteiro msgs;
    // It is declared after db, so the query comes from the test database and is released before
    // that database goes.
    TQueryEmprestada fQry{Dm().GetQuery()};
};
