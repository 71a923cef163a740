#include "forms/TFCupomSorteio.h"

#include "ui_TFCupomSorteio.h"

#include "commands/TCmdCupom.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "forms/TBotaoAcao.h"
#include "forms/TErroJanela.h"
#include "forms/TFBuscar.h"
#include "forms/TFSelCupomSorteio.h"
#include "forms/TFuncaoUtil.h"
#include "output/TMsgs.h"
#include "util/EConversao.h"
#include "util/TRelogio.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>

namespace {

// Grid columns, in the order of the statement's fields.
constexpr int kColCupom = 0;
constexpr int kColunas = 5;
const int kLarguras[kColunas] = {100, 200, 100, 130, 100};

// The filter dialog offers a month of arrivals from today.
constexpr int kDiasPeriodo = 30;

} // namespace

TFCupomSorteio::TFCupomSorteio(QWidget* pPai) : TFListaPremio(pPai), ui(std::make_unique<Ui::TFCupomSorteio>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("TFCupomSorteio"));
    // A run the printer lost part of is printed again by its numbers, not row by row.
    acReimprimirFaixa = new QAction(QStringLiteral("Reimprimir &faixa"), this);
    TBotaoAcao::Espelhar(btnIncluir(), acReimprimirFaixa);
    connect(acReimprimirFaixa, &QAction::triggered, this,
            [] { TErroJanela::Proteger([] { TCmdCupom().ImprimirFaixa(); }); });
    btnEditar()->hide();
    // The prize list's buttons, clicked, run the overridden commands below; they show this
    // window's actions.
    TBotaoAcao::Espelhar(btnVisualizar(), ui->acImprimir);
    TBotaoAcao::Espelhar(btnExcluir(), ui->acSelecao);
    connect(ui->acImprimir, &QAction::triggered, this, [this] { TErroJanela::Proteger([this] { Imprimir(); }); });
    connect(ui->acSelecao, &QAction::triggered, this, [this] { TErroJanela::Proteger([this] { Selecao(); }); });
    // The prize list reads itself again after a search, which a long list of coupons
    // cannot afford at every F3: the search runs on its own here.
    disconnect(acPesquisar(), &QAction::triggered, this, nullptr);
    connect(acPesquisar(), &QAction::triggered, this, [this] { TErroJanela::Proteger([this] { Pesquisar(); }); });
    IniciarGrid();
    AtualizarBotoes();
}

TFCupomSorteio::~TFCupomSorteio() = default;

void TFCupomSorteio::Abrir() {
    TFCupomSorteio janela;
    if (TErroJanela::Proteger([&janela] { janela.CarregarCupons(); }))
        janela.exec();
}

void TFCupomSorteio::Carregar() {
    const int linha = Grid()->currentRow();
    const int coluna = Grid()->currentColumn();
    CarregarCupons();
    if (linha > 0)
        Grid()->setCurrentCell(qMin(linha, Grid()->rowCount() - 1), qMax(0, coluna));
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
    QTableWidget* grid = Grid();
    grid->setRowCount(0);
    grid->setRowCount(1);
    grid->setColumnCount(kColunas);
    grid->setHorizontalHeaderLabels({QStringLiteral("Cupom"), QStringLiteral("Hóspede"), QStringLiteral("Conta"),
                                     QStringLiteral("Data"), QStringLiteral("Vencedor")});
    for (int c = 0; c < kColunas; ++c) {
        grid->setColumnHidden(c, false);
        grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
        grid->setColumnWidth(c, kLarguras[c]);
    }
    TFuncaoUtil::PadronizarGrid(grid);
}

// The rows were all fetched by the one statement: the grid is sized once and filled
// without repainting, so that a long history of coupons opens at once.
void TFCupomSorteio::PreencherGrid(TQuery& pQry) {
    const QScopedValueRollback<bool> preenchendo(carregando, true);
    QTableWidget* grid = Grid();
    grid->setUpdatesEnabled(false);
    grid->setRowCount(qMax(1, pQry.RecordCount()));
    pQry.First();
    for (int linha = 0; !pQry.Eof(); pQry.Next(), ++linha) {
        for (int c = 0; c < kColunas; ++c)
            grid->setItem(linha, c, new QTableWidgetItem(pQry.Fields(c).AsString()));
    }
    grid->setUpdatesEnabled(true);
    TFuncaoUtil::AjustarColunas(grid);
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
    const QTableWidgetItem* cupom = Grid()->item(Grid()->currentRow(), kColCupom);
    ui->acImprimir->setEnabled(cupom && !cupom->text().isEmpty());
    ui->acSelecao->setEnabled(true);
    // Set on the buttons too: the prize list may have disabled them behind the actions' back.
    btnVisualizar()->setEnabled(ui->acImprimir->isEnabled());
    btnExcluir()->setEnabled(true);
    btnIncluir()->setEnabled(true);
    btnPesquisar()->setEnabled(true);
}

// A coupon has nothing to view or edit: opening its row prints it again, once the desk
// has said so, so that a stray double click wastes no paper.
void TFCupomSorteio::AbrirLinha() {
    const QTableWidgetItem* cupom = Grid()->item(Grid()->currentRow(), kColCupom);
    if (!ui->acImprimir->isEnabled() || !cupom)
        return;
    if (TMsgs::Confirma(QStringLiteral("Imprimir novamente o cupom %1?").arg(cupom->text())))
        ui->acImprimir->trigger();
}

void TFCupomSorteio::acIncluirExecute() { acReimprimirFaixa->trigger(); }

void TFCupomSorteio::acExcluirExecute() { ui->acSelecao->trigger(); }

void TFCupomSorteio::acVisualizarExecute() { ui->acImprimir->trigger(); }

void TFCupomSorteio::Imprimir() {
    const QTableWidgetItem* celula = Grid()->item(Grid()->currentRow(), kColCupom);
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
    if (!pesquisa.trimmed().isEmpty() && TFuncaoUtil::LocalizarProximo(Grid()))
        return;
    pesquisa = TFBuscar::Abrir(Grid());
    Grid()->setFocus();
}
