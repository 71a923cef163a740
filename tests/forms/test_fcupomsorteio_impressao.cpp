/*
 * Checks that the coupon window prints reprints to a CUPS test queue. SetUp points the printer
 * setting at that queue and stores three coupons. Each test drives TFCupomSorteio through its
 * buttons. The job that reaches the queue is split into trimmed lines to find the coupon lines.
 * TRespondedorRoteiro answers the window's prompts and records them, so a test can check both what
 * was asked and what was printed.
 */
#include "../output/ImpressoraTeste.h"

#include "CuponsTeste.h"
#include "db/TIni.h"
#include "forms/TFCupomSorteio.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The lines of a job, without the paper cut after the last one.
QStringList Linhas(const QByteArray& pTrabalho) {
    QStringList linhas;
    // Keeps the job up to and including its last "\n\r" pair, which drops the bytes that follow
    // it.
    const QByteArray corpo = pTrabalho.left(pTrabalho.lastIndexOf("\n\r") + 2);
    for (const QByteArray& l : corpo.split('\n'))
        linhas << QString::fromLatin1(l.startsWith('\r') ? l.mid(1) : l).trimmed();
    return linhas;
}

class ReimpressaoCupom : public ::testing::Test {
protected:
    void SetUp() override {
        EXIGIR_CUPS();
        fila = std::make_unique<ImpressoraTeste>();
        ASSERT_TRUE(fila->Criada());
        // The window prints to the queue named by CFG/IMPGOF, so this makes its jobs land in fila.
        TIni::Write(db.Ini(), "CFG", "IMPGOF", fila->Nome());
        // Coupons 4, 7 and 8 exist, so a range such as 1 to 8 selects only these three.
        GravarCupom(db, 4, "ANA SOUZA", 100, "2024-03-10 08:00:00");
        GravarCupom(db, 7, "CARLA SOUZA", 200, "2024-03-11 09:00:00");
        GravarCupom(db, 8, "EVA ROCHA", 300, "2024-03-12 10:00:00");
    }
    void TearDown() override { TConfigSorteio::LiberarDaMemoria(); }

    DmTeste db;
    TRespondedorRoteiro roteiro;
    std::unique_ptr<ImpressoraTeste> fila;
};

TEST_F(ReimpressaoCupom, PrintsTheCouponOfTheSelectedRow) {
    TFCupomSorteio janela;
    janela.CarregarCupons();
    // Row 1 holds coupon 7. Any column of the row selects the coupon.
    janela.Grid()->setCurrentCell(1, 3);
    janela.findChild<QPushButton*>("btnVisualizar")->click();
    const auto trabalho = fila->ProximoTrabalho();
    ASSERT_TRUE(trabalho.has_value()) << "no job reached the printer";
    const QStringList linhas = Linhas(*trabalho);
    EXPECT_TRUE(linhas.contains("CUPOM N 7      DATA 01/03/2024")) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("NOME: CARLA SOUZA")) << linhas.join('\n').toStdString();
    // Printing the selected coupon asks nothing.
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
}

// "Reimprimir faixa" asks for the first and last numbers, offering this computer's last run,
// and sends the coupons between them to the printer as one run, in number order.
TEST_F(ReimpressaoCupom, ReimprimirFaixaPrintsTheRangeAskedFor) {
    // The stored last run is offered as the default answers to the two range prompts.
    TIni::Write(db.Ini(), "CFG", "ULTIMOLOTE", "7-8");
    TFCupomSorteio janela;
    janela.CarregarCupons();
    auto* botao = janela.findChild<QPushButton*>("btnIncluir");
    ASSERT_NE(botao, nullptr);
    // Reads the next job, or an empty one when none arrived, and takes the third space-separated
    // field of each "CUPOM N " line. For "CUPOM N 7      DATA ..." that field is "7".
    const auto numeros = [this] {
        QStringList cupons;
        for (const QString& linha : Linhas(fila->ProximoTrabalho().value_or(QByteArray())))
            if (linha.startsWith(QStringLiteral("CUPOM N ")))
                cupons << linha.section(u' ', 2, 2);
        return cupons;
    };

    // With no answers queued the prompts keep their offered values, which Pedidos records as 7 and
    // 8.
    botao->click(); // Enter twice: the last run
    ASSERT_EQ(roteiro.Pedidos().size(), 2);
    EXPECT_EQ(roteiro.Pedidos()[0].Valor, QStringLiteral("7"));
    EXPECT_EQ(roteiro.Pedidos()[1].Valor, QStringLiteral("8"));
    EXPECT_EQ(numeros(), (QStringList{"7", "8"}));

    roteiro.Limpar();
    // Answers 8 then 1. The range is taken as 1 to 8, so coupons 4, 7 and 8 print in number order.
    roteiro.ResponderValor(QStringLiteral("8"));
    roteiro.ResponderValor(QStringLiteral("1"));
    botao->click();
    EXPECT_EQ(numeros(), (QStringList{"4", "7", "8"})) << "the numbers may be given the other way round";
    ASSERT_EQ(roteiro.Pedidos().size(), 2) << "nothing else asked or told";
}

} // namespace
