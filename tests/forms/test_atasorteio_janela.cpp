/*
 * Tests TFAtaSorteio over a hotel with one promotion, one prize, one stay and three coupons of 8
 * June. Draw 50 runs automatically in a committed transaction, and its record, loaded into fAta,
 * gives the hash and winner to look for. The first test drives the record window and the file
 * dialog it opens with nested ConduzirJanela. It checks the window text, the saved message and the
 * PDF text through pdftotext. The second test checks that a draw without a record opens no window.
 */
#include "ConduzirJanela.h"
#include "DmTeste.h"
#include "PastaTeste.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "forms/TFAtaSorteio.h"
#include "output/TMsgs.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TAtaSorteio.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

namespace {
// A hotel with a promotion and three coupons of 8 June; draw 50 run automatically.
class AtaJanela : public ::testing::Test {
protected:
    void SetUp() override {
        TRelogio::Fixar(QDateTime(QDate(2025, 6, 10), QTime(12, 0)));
        // The database is an optional, so TearDown can drop it before releasing the clock.
        fDm.emplace();
        for (const char* sql :
             {"INSERT INTO hotel (hot_codigo, hot_nome) VALUES (1, 'Hotel Serra Azul')",
              "INSERT INTO cfgsorteio (cst_codigo, cst_nomepromocao) VALUES (1, 'Noites Premiadas')",
              "INSERT INTO premio (pre_codigo, pre_descricao) VALUES (1, 'JANTAR PARA DOIS')",
              "INSERT INTO peshosp (psh_codigo, esa_codigo, psh_dataou) VALUES (1, 1, '2025-06-12')"})
            fDm->Executar(sql);
        for (int c = 1; c <= 3; ++c)
            fDm->Executar(QString("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, psh_codigo, esa_codigo) "
                                  "VALUES (%1, '2025-06-08', 'HÓSPEDE %1', 1, 1)")
                              .arg(c));
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        {
            // The inner block releases the query before the commit.
            std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
            TSorteio s(50, TSorteio::tpDiario, 1, 0, QDateTime(QDate(2025, 6, 8), QTime(23, 59, 59)), true, q.get());
            s.SorteioAutomatico();
        }
        t->Commit();
        ASSERT_TRUE(fAta.Localizar(50));
    }
    void TearDown() override {
        fDm.reset();
        TRelogio::Liberar();
    }
    std::optional<DmTeste> fDm;
    TAtaSorteio fAta{nullptr};
    TRespondedorRoteiro fMsgs;
};

// -layout keeps the page layout, and "-" sends the text to standard output. If pdftotext does not
// finish in 30 s, the test records a failure and goes on with whatever was read.
QString TextoDoPdf(const QString& pArquivo) {
    QProcess p;
    p.start("pdftotext", {"-layout", pArquivo, "-"});
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not finish";
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST_F(AtaJanela, ShowsTheRecordAndSavesItsOnePagePdfWhereTheUserChooses) {
    PastaTeste pasta;
    const QString arquivo = pasta.Arquivo("ata-sorteio-50.pdf"); // the name proposed, in the folder chosen
    QString mostrado;
    // The scripted answer declines the question about opening the saved file.
    fMsgs.Responder(TMsgs::Nao); // not opened in a viewer here
    {
        ConduzirJanela<TFAtaSorteio> janela([&](TFAtaSorteio& j) {
            mostrado = j.Texto();
            // Created inside the action, before the click, so its deferred look runs once btnPdf's
            // handler opens the dialog. Only the folder is changed, so the proposed name is kept.
            ConduzirJanela<QFileDialog> dialogo([&](QFileDialog& d) {
                d.setDirectory(pasta.Caminho());
                static_cast<QDialog&>(d).accept();
            });
            j.findChild<QPushButton*>("btnPdf")->click();
            // Closing the window here is needed, or ConduzirJanela reports it left open.
            j.accept();
        });
        EXPECT_TRUE(TFAtaSorteio::Abrir(50));
    }
    for (const QString& trecho : {QString("Sorteio nº 50"), QString("Hotel Serra Azul"), QString("Noites Premiadas"),
                                  QString("Cupons candidatos: 3"), fAta.ata_hash, fAta.ata_ganhador})
        EXPECT_TRUE(mostrado.contains(trecho)) << trecho.toStdString() << "\n" << mostrado.toStdString();
    ASSERT_FALSE(fMsgs.Pedidos().isEmpty());
    EXPECT_TRUE(fMsgs.Pedidos().back().Texto.startsWith("A ata do sorteio foi salva em " + arquivo))
        << fMsgs.Pedidos().back().Texto.toStdString();

    const QString pdf = TextoDoPdf(arquivo);
    for (const QString& trecho : {QString("ATA DO SORTEIO Nº 50"), QString("Hotel Serra Azul"), QString("JANTAR PARA DOIS"),
                                  QString("Noites Premiadas"), fAta.ata_hash, fAta.ata_ganhador, QString("Testemunha")})
        EXPECT_TRUE(pdf.contains(trecho)) << trecho.toStdString() << "\n" << pdf.toStdString();
    // A regular expression, because -layout may put any spacing between label and number.
    EXPECT_TRUE(pdf.contains(QRegularExpression("Cupons candidatos:\\s+3\\b"))) << pdf.toStdString();
    // pdftotext ends each page with a form feed, so one \f means one page.
    EXPECT_EQ(pdf.count(u'\f'), 1) << "one page";
}

TEST_F(AtaJanela, ADrawWithoutRecordOpensNothing) {
    // Draw 60 exists but has no record, and 999 does not exist. Neither opens a window.
    fDm->Executar("INSERT INTO sorteio (sor_codigo, pre_codigo, sor_status) VALUES (60, 1, 0)");
    EXPECT_FALSE(TFAtaSorteio::Abrir(60));
    EXPECT_FALSE(TFAtaSorteio::Abrir(999));
}
