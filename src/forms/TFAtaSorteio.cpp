/*
 * Shows a draw's record in a modal window and can save it as a PDF. Abrir looks the record up in
 * its own transaction, reads the PDF header with the same query and commits before the window
 * runs. The window keeps a reference to the record, which lives in Abrir until the window closes.
 */
#include "forms/TFAtaSorteio.h"

#include "ui_TFAtaSorteio.h"

#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/TMsgs.h"
#include "records/TAtaSorteio.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QUrl>
#include <exception>

TFAtaSorteio::TFAtaSorteio(const TAtaSorteio& pAta, TAtaSorteioPdf::TCabecalho pCabecalho, QWidget* pPai)
    : TFPadrao(pPai), ui(std::make_unique<Ui::TFAtaSorteio>()), fAta(pAta), fCabecalho(std::move(pCabecalho)) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Registro do Sorteio nº %1").arg(pAta.sor_codigo));
    ui->txtAta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->txtAta->setPlainText(QStringList{QStringLiteral("Hotel: ") + fCabecalho.hotel,
                                         QStringLiteral("Promoção: ") + fCabecalho.promocao,
                                         QStringLiteral("Prêmio: ") + fCabecalho.premio, pAta.Texto()}
                                 .join(u'\n'));
    connect(ui->btnPdf, &QPushButton::clicked, this, [this] { GerarPdf(); });
    connect(ui->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

TFAtaSorteio::~TFAtaSorteio() = default;

QString TFAtaSorteio::Texto() const { return ui->txtAta->toPlainText(); }

bool TFAtaSorteio::Abrir(int pSorCodigo) {
    TTransacaoPropria trans(Dm().GetTransaction());
    TQueryEmprestada qry(Dm().GetQuery(trans.get()));
    TAtaSorteio ata(qry.get());
    if (!ata.Localizar(pSorCodigo))
        return false;
    TFAtaSorteio janela(ata, TAtaSorteioPdf::LerCabecalho(*qry, pSorCodigo));
    // Everything shown and saved is read: no transaction stays open while the record is up.
    trans->Commit();
    janela.exec();
    return true;
}

void TFAtaSorteio::GerarPdf() {
    // The suggested name carries the draw's number, for example ata-sorteio-42.pdf in the home
    // folder; an empty result means the user cancelled.
    const QString arquivo = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar ata do sorteio"),
        QDir::home().filePath(QStringLiteral("ata-sorteio-%1.pdf").arg(fAta.sor_codigo)),
        QStringLiteral("Documentos PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // A failure to write the file is shown as a stop message, and the offer to open the file is
    // skipped.
    try {
        TAtaSorteioPdf::Gravar(fAta, fCabecalho, arquivo);
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
        return;
    }
    // The file is handed to the desktop's default viewer only when the user confirms.
    if (TMsgs::Confirma(QStringLiteral("A ata do sorteio foi salva em %1.\rDeseja abri-la agora?").arg(arquivo), 1,
                        TMsgs::IconePergunta))
        QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}
