/*
 * Renders a stored draw record as one A4 PDF page. LerCabecalho runs three single-value queries
 * for the hotel, the promotion and the prize. Gravar then paints a title, one label and value row
 * per entry from Linhas, the candidates' hash in a fixed-width font, and two signature lines near
 * the bottom. Linhas chooses its rows by whether the run was automatic or manual.
 */
#include "records/TAtaSorteioPdf.h"

#include "db/TQuery.h"
#include "records/TAtaSorteio.h"
#include "records/TSorteio.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace {
// Closes the query before and after use, so the caller gets it back closed. When no row comes
// back, the result is an empty string.
QString Valor(TQuery& q, const QString& pSql) {
    q.Close();
    q.SQL() = QStringList{pSql};
    q.Open();
    const QString valor = q.Eof() ? QString() : q.Fields(0).AsString().trimmed();
    q.Close();
    return valor;
}

QString Momento(const QDateTime& pValor) { return pValor.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// The rows in the order they are painted: 9 common ones, then 3 for an automatic run or 1 for a
// manual one, then the coupon and the winner.
QList<std::pair<QString, QString>> Linhas(const TAtaSorteio& a, const TAtaSorteioPdf::TCabecalho& c) {
    QList<std::pair<QString, QString>> linhas{
        {QStringLiteral("Hotel"), c.hotel},
        {QStringLiteral("Promoção"), c.promocao},
        {QStringLiteral("Prêmio"), c.premio},
        {QStringLiteral("Tipo"), TSorteio::TextoTipo(a.ata_tipo) +
                                     (a.ata_automatico ? QStringLiteral(" - automático") : QStringLiteral(" - manual"))},
        {QStringLiteral("Período sorteado"), a.Periodo().Texto()},
        {QStringLiteral("Data programada"), Momento(a.ata_dataprevista)},
        {QStringLiteral("Realizado em"), Momento(a.ata_momento) + QStringLiteral(" (relógio do servidor)")},
        {QStringLiteral("Computador"), a.ata_computador},
        {QStringLiteral("Realizado por"), a.ata_usuario}};
    if (a.ata_automatico) {
        // With 0 candidates the index reads "nenhum". For example, 5 candidates with index 2 reads
        // "2 (de 0 a 4, …)".
        linhas << std::pair{QStringLiteral("Cupons candidatos"), QString::number(a.ata_candidatos)}
               << std::pair{QStringLiteral("Índice sorteado"),
                            a.ata_candidatos > 0 ? QStringLiteral("%1 (de 0 a %2, na ordem crescente dos números)")
                                                       .arg(a.ata_indice)
                                                       .arg(a.ata_candidatos - 1)
                                                 : QStringLiteral("nenhum")}
               << std::pair{QStringLiteral("Fonte aleatória"), a.ata_fonte};
    } else {
        linhas << std::pair{QStringLiteral("Cupom digitado"),
                            QStringLiteral("%1 (conferido como válido)").arg(a.ata_cupomdigitado)};
    }
    linhas << std::pair{QStringLiteral("Cupom ganhador"),
                        a.cps_codgan > 0 ? QString::number(a.cps_codgan) : QStringLiteral("nenhum")}
           << std::pair{QStringLiteral("Ganhador"), a.ata_ganhador};
    return linhas;
}

// pLinha has zero height, so the line is drawn along its top. The caption is centred in a 300-high
// box starting 20 units below the line.
void Assinatura(QPainter& p, const QRect& pLinha, const QString& pLegenda) {
    p.drawLine(pLinha.topLeft(), pLinha.topRight());
    p.drawText(QRect(pLinha.left(), pLinha.top() + 20, pLinha.width(), 300), Qt::AlignHCenter | Qt::AlignTop,
               pLegenda);
}
} // namespace

TAtaSorteioPdf::TCabecalho TAtaSorteioPdf::LerCabecalho(TQuery& pQry, int pSorCodigo) {
    // Each query takes only the first row by code. A missing hotel, setting or prize leaves an
    // empty text rather than raising an error.
    return {Valor(pQry, QStringLiteral("SELECT FIRST 1 hot_nome FROM hotel ORDER BY hot_codigo")),
            Valor(pQry, QStringLiteral("SELECT FIRST 1 cst_nomepromocao FROM cfgsorteio ORDER BY cst_codigo")),
            Valor(pQry, QStringLiteral("SELECT p.pre_descricao FROM sorteio s JOIN premio p ON p.pre_codigo = "
                                       "s.pre_codigo WHERE s.sor_codigo = %1")
                            .arg(pSorCodigo))};
}

// Units are the writer's: 300 dots per inch on A4 (about 2480 by 3508).
void TAtaSorteioPdf::Gravar(const TAtaSorteio& pAta, const TCabecalho& pCabecalho, const QString& pArquivo) {
    QPdfWriter pdf(pArquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Ata do sorteio nº %1").arg(pAta.sor_codigo));
    pdf.setCreator(QStringLiteral("Sorteio KVEX"));
    QPainter p;
    // begin fails when the file cannot be opened, and the error names the path.
    if (!p.begin(&pdf))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(pArquivo).toStdString());
    // Device units at 300 dpi, about 2480 across on A4.
    const int largura = pdf.width();
    QFont fonte = p.font();
    fonte.setPointSize(16);
    fonte.setBold(true);
    p.setFont(fonte);
    p.drawText(QRect(0, 0, largura, 120), Qt::AlignHCenter, QStringLiteral("ATA DO SORTEIO Nº %1").arg(pAta.sor_codigo));
    fonte.setPointSize(10);
    fonte.setBold(false);
    p.setFont(fonte);
    // Rows start below the 120-high title. Each row is 80 high, with labels from 0 to 700 and
    // values from 720 to the right edge. An automatic run's 14th row starts at 220 + 13 × 80 =
    // 1260.
    int y = 220;
    for (const auto& [rotulo, valor] : Linhas(pAta, pCabecalho)) {
        p.drawText(QRect(0, y, 700, 80), Qt::AlignLeft, rotulo + u':');
        p.drawText(QRect(720, y, largura - 720, 80), Qt::AlignLeft, valor);
        y += 80;
    }
    // A 40-unit gap, then the hash heading, with the hash itself on the next 80-unit row.
    y += 40;
    p.drawText(QRect(0, y, largura, 80), Qt::AlignLeft,
               QStringLiteral("SHA-256 da lista de cupons candidatos (números em ordem crescente, um por linha):"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(9);
    p.setFont(mono);
    p.drawText(QRect(0, y + 80, largura, 80), Qt::AlignLeft,
               pAta.ata_automatico ? pAta.ata_hash : QStringLiteral("(sorteio manual: não se aplica)"));
    // Back to the body font for the signature captions.
    p.setFont(fonte);
    // The signature lines sit 500 units above the bottom edge. With a width of 2480, meia is 1240
    // and each line is 990 long: one runs from 100 to 1090, the other from 1390 to 2380.
    const int linhaAssinatura = pdf.height() - 500;
    const int meia = largura / 2;
    Assinatura(p, QRect(100, linhaAssinatura, meia - 250, 0), QStringLiteral("Responsável pelo sorteio"));
    Assinatura(p, QRect(meia + 150, linhaAssinatura, meia - 250, 0), QStringLiteral("Testemunha"));
    // Ending the painter finishes the page and the file.
    p.end();
}
