#include "forms/TFCupomSorteio.h"

#include "ui_TFCupomSorteio.h"

#include "commands/TCmdCupom.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "forms/TBotaoAcao.h"
#include "forms/TFBuscar.h"
#include "forms/TFSelCupomSorteio.h"
#include "forms/TFuncaoUtil.h"
#include "output/TMsgs.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <QScopedValueRollback>

namespace {

// Grid columns, in the order of the statement's fields.
constexpr int kColCupom = 0;
constexpr int kColunas = 5;
const int kLarguras[kColunas] = {100, 200, 100, 130, 100};

// The filter dialog offers a month of arrivals from today.
constexpr int kDiasPeriodo = 30;

} // namespace

TFCupomSorteio::TFCupomSorteio(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFCupomSorteio>()) {
    ui->setupUi(this);
    SetKeyPreview(true);
    // The list's bottom buttons stand for this window's commands.
    TBotaoAcao::Ligar(ui->btnVisualizar, ui->acImprimir);
    TBotaoAcao::Ligar(ui->btnExcluir, ui->acSelecao);
    TBotaoAcao::Ligar(ui->btnPesquisar, ui->acPesquisar);
    connect(ui->acImprimir, &QAction::triggered, this, [this] { Executar([this] { Imprimir(); }); });
    connect(ui->acSelecao, &QAction::triggered, this, [this] { Executar([this] { Selecao(); }); });
    connect(ui->acPesquisar, &QAction::triggered, this, [this] { Executar([this] { Pesquisar(); }); });
    connect(ui->Grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!carregando)
            AtualizarBotoes();
    });
    IniciarGrid();
    AtualizarBotoes();
}

TFCupomSorteio::~TFCupomSorteio() = default;

QTableWidget* TFCupomSorteio::Grid() const { return ui->Grid; }

void TFCupomSorteio::Abrir() {
    TFCupomSorteio janela;
    try {
        janela.CarregarCupons();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
        return;
    }
    janela.exec();
}

void TFCupomSorteio::CarregarCupons() {
    TQueryEmprestada qry(Dm().GetQuery());
    qry->Close();
    qry->SQL() = ScriptCupons();
    qry->Open();
    qry->FetchAll();
    IniciarGrid();
    PreencherGrid(*qry);
}

void TFCupomSorteio::IniciarGrid() {
    setWindowTitle(QStringLiteral("Cupons"));
    QTableWidget* grid = ui->Grid;
    grid->setRowCount(0);
    grid->setRowCount(1);
    grid->setColumnCount(kColunas);
    grid->setHorizontalHeaderLabels({QStringLiteral("Cupom"), QStringLiteral("Hóspede"), QStringLiteral("Conta"),
                                     QStringLiteral("Data"), QStringLiteral("Vencedor")});
    for (int c = 0; c < kColunas; ++c)
        grid->setColumnWidth(c, kLarguras[c]);
    TFuncaoUtil::PadronizarGrid(grid);
}

// The rows were all fetched by the one statement: the grid is sized once and filled
// without repainting, so that a long history of coupons opens at once.
void TFCupomSorteio::PreencherGrid(TQuery& pQry) {
    const QScopedValueRollback<bool> preenchendo(carregando, true);
    QTableWidget* grid = ui->Grid;
    grid->setUpdatesEnabled(false);
    grid->setRowCount(qMax(1, pQry.RecordCount()));
    pQry.First();
    for (int linha = 0; !pQry.Eof(); pQry.Next(), ++linha) {
        for (int c = 0; c < kColunas; ++c)
            grid->setItem(linha, c, new QTableWidgetItem(pQry.Fields(c).AsString()));
    }
    grid->setUpdatesEnabled(true);
    grid->setCurrentCell(0, 0);
    AtualizarBotoes();
}

QStringList TFCupomSorteio::ScriptCupons() const {
    QStringList sql{
        QStringLiteral("SELECT DISTINCT(c.cps_codigo) \"Cupom\""),
        QStringLiteral("     , c.cps_nome \"Hóspede\""),
        QStringLiteral("     , c.cta_codigo \"Conta\""),
        QStringLiteral("     , c.cps_datacheckin \"Data\""),
        QStringLiteral("     , (CASE WHEN s.cps_codgan > 0"),
        QStringLiteral("            THEN ") + TSQL::ToStr(QStringLiteral("Sim"), false, 0, false),
        QStringLiteral("            ELSE ") + TSQL::ToStr(QString(), false, 0, false),
        QStringLiteral("          END )\"Vencedor\""),
        QStringLiteral("  FROM cupomsorteio c"),
        QStringLiteral("  LEFT JOIN sorteio s ON s.cps_codgan = c.cps_codigo"),
        QStringLiteral(" WHERE c.cps_codigo > 0"),
    };
    if (vSorteados)
        sql << QStringLiteral(" AND s.cps_codgan IS NOT NULL");
    if (!vNome.isEmpty())
        sql << QStringLiteral(" AND c.cps_nome LIKE ") + TSQL::ToStr(u'%' + vNome + u'%', false, 0, false);
    if (!vConta.isEmpty())
        sql << QStringLiteral(" AND c.cta_codigo = ") + TSQL::AsInteger(QVariant(vConta), false);
    if (vFiltro) {
        // The arrival is a moment: the last day of the period counts up to its end.
        sql << QStringLiteral("   AND c.cps_datacheckin >= ") + TSQL::CastAsDate(vDataIni)
            << QStringLiteral("   AND c.cps_datacheckin < ") + TSQL::CastAsDate(vDataFim.addDays(1));
    }
    sql << QStringLiteral("  ORDER BY c.cps_codigo");
    return sql;
}

bool TFCupomSorteio::Selecao() {
    TFSelCupomSorteio dialogo;
    dialogo.vDataIni = TRelogio::Hoje();
    dialogo.vDataFim = TRelogio::Hoje().addDays(kDiasPeriodo);
    dialogo.vSorteados = false;
    if (!dialogo.Abrir())
        return false;
    vFiltro = true;
    vDataIni = dialogo.vDataIni;
    vDataFim = dialogo.vDataFim;
    vSorteados = dialogo.vSorteados;
    vNome = dialogo.vNome;
    vConta = dialogo.vConta;
    CarregarCupons();
    return true;
}

// Every row of the list is a coupon that can be printed again; the empty row of an empty
// list is not. The filter stays reachable whatever the list shows, so that a filter that
// found nothing can be changed.
void TFCupomSorteio::AtualizarBotoes() {
    const QTableWidgetItem* cupom = ui->Grid->item(ui->Grid->currentRow(), kColCupom);
    ui->acImprimir->setEnabled(cupom && !cupom->text().isEmpty());
    ui->acSelecao->setEnabled(true);
}

void TFCupomSorteio::Imprimir() {
    const QTableWidgetItem* celula = ui->Grid->item(ui->Grid->currentRow(), kColCupom);
    const QString texto = celula ? celula->text() : QString();
    bool ok = false;
    const int numero = texto.toInt(&ok);
    if (!ok)
        throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    TCmdCupom().ImprimirCupom(numero);
}

// F3 goes on to the next match of the last search; the search box opens when there is
// none, or nothing more is found.
void TFCupomSorteio::Pesquisar() {
    if (!pesquisa.trimmed().isEmpty() && TFuncaoUtil::LocalizarProximo(ui->Grid))
        return;
    pesquisa = TFBuscar::Abrir(ui->Grid);
    ui->Grid->setFocus();
}

void TFCupomSorteio::Executar(const std::function<void()>& pComando) {
    try {
        pComando();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}
