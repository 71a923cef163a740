#include "forms/TFCupom.h"

#include "ui_TFCupom.h"

#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "forms/TOperadorSorteio.h"
#include "output/TMsgs.h"
#include "records/TCupomSorteio.h"
#include "records/TSorteio.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <exception>

namespace {
const QString kCupomInvalido = QStringLiteral("Cupom inválido!");

// Focus that comes and goes with the whole window (a message box in front, another
// program) is not the operator leaving the field.
bool SaidaDoCampo(const QEvent* pEvento) {
    const auto motivo = static_cast<const QFocusEvent*>(pEvento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

bool TeclaEnter(const QEvent* pEvento) {
    const int tecla = static_cast<const QKeyEvent*>(pEvento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}
} // namespace

TFCupom::TFCupom(TSorteio& pSorteio, QWidget* pPai)
    : TFPadrao(pPai), ui(std::make_unique<Ui::TFCupom>()), Sorteio(&pSorteio) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->edtNCupom->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->edtNCupom));
    ui->edtNCupom->installEventFilter(this);
    connect(ui->edtNCupom, &QLineEdit::textEdited, this, [this] { NumeroEditado(); });
    connect(ui->btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    SetCupomValido(false);
    LimparTela();
}

TFCupom::~TFCupom() = default;

bool TFCupom::Abrir(TSorteio& pSorteio) {
    TFCupom janela(pSorteio);
    return janela.exec() == QDialog::Accepted;
}

void TFCupom::LimparTela() {
    for (QLabel* valor : {ui->lblNomeDesc, ui->lblFone1Desc, ui->lblFone2Desc, ui->lblEmailDesc, ui->lblEnderecoDesc,
                          ui->lblCidadeDesc, ui->lblEstadoDesc, ui->lblPaisDesc})
        valor->clear();
}

void TFCupom::SetCupomValido(bool pValido) {
    cupomValido = pValido;
    ui->btnConfirmar->setEnabled(cupomValido);
}

bool TFCupom::eventFilter(QObject* pObjeto, QEvent* pEvento) {
    if (pObjeto == ui->edtNCupom) {
        // Enter is the field's own: left to the dialog it would press the default button.
        if (pEvento->type() == QEvent::KeyPress && TeclaEnter(pEvento)) {
            edtNCupomEnter();
            return true;
        }
        if (pEvento->type() == QEvent::FocusOut && SaidaDoCampo(pEvento))
            edtNCupomExit();
    }
    return TFPadrao::eventFilter(pObjeto, pEvento);
}

// The data on screen belong to the number that was checked: once it changes they no
// longer do, and the new number must be checked before it can be confirmed.
void TFCupom::NumeroEditado() {
    if (!cupomValido)
        return;
    SetCupomValido(false);
    LimparTela();
}

void TFCupom::edtNCupomExit() {
    if (ui->edtNCupom->text().isEmpty()) {
        ui->edtNCupom->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Unchanged since it was accepted (an edit clears the acceptance): nothing to check.
    if (!cupomValido)
        CarregarCupom();
}

void TFCupom::edtNCupomEnter() {
    if (ui->edtNCupom->text().isEmpty())
        return;
    if (!cupomValido)
        CarregarCupom();
    // Accepted: the next Enter confirms it.
    if (cupomValido)
        ui->btnConfirmar->setFocus(Qt::TabFocusReason);
}

void TFCupom::CarregarCupom() {
    const int numero = ui->edtNCupom->text().toInt();
    try {
        if (Sorteio->ValidarCupom(numero))
            MostrarCupom(numero);
        else
            RecusarCupom(kCupomInvalido);
    } catch (const std::exception& e) {
        RecusarCupom(QString::fromUtf8(e.what()));
    }
}

// Read in the draw's transaction, which the command keeps open while this window is up.
void TFCupom::MostrarCupom(int pNumero) {
    TQueryEmprestada qry(Dm().GetQuery(Sorteio->Qry()->Transaction()));
    TCupomSorteio cupom(pNumero, qry.get());
    cupom.Carregar();
    MostrarDadosCupom(cupom);
    SetCupomValido(true);
}

void TFCupom::MostrarDadosCupom(TCupomSorteio& pCupom) {
    TQuery* q = pCupom.Qry();
    q->Close();
    q->SQL() = QStringList{QStringLiteral("SELECT p.pai_descri"),
                           QStringLiteral("     , u.uf_descricao"),
                           QStringLiteral("     , c.cid_descri"),
                           QStringLiteral("  FROM cidade c"),
                           QStringLiteral("    LEFT JOIN uf u ON c.uf_codigo = u.uf_codigo"),
                           QStringLiteral("    LEFT JOIN pais p ON c.pai_codigo = p.pai_codigo"),
                           QStringLiteral("  WHERE c.cid_codigo = ") + QString::number(pCupom.CidadeCod())};
    q->Open();
    q->Last(); // no row reads as empty texts
    ui->lblPaisDesc->setText(q->Fields(0).AsString());
    ui->lblEstadoDesc->setText(q->Fields(1).AsString());
    ui->lblCidadeDesc->setText(q->Fields(2).AsString());
    q->Close();
    ui->lblEnderecoDesc->setText(pCupom.Endereco());
    ui->lblEmailDesc->setText(pCupom.EMail());
    ui->lblFone2Desc->setText(pCupom.Telefone2());
    ui->lblFone1Desc->setText(pCupom.Telefone1());
    ui->lblNomeDesc->setText(pCupom.Nome());
}

void TFCupom::RecusarCupom(const QString& pMotivo) {
    ui->edtNCupom->clear();
    LimparTela();
    SetCupomValido(false);
    TMsgs::Stop(pMotivo);
    // The window may not be active again yet: the field is then focused when it is.
    ui->edtNCupom->setFocus(Qt::OtherFocusReason);
}

// The coupon may have stopped being valid since it was shown (another desk drew it): the
// operator is told so, as for a number refused on typing.
void TFCupom::btnConfirmarClick() {
    if (!cupomValido)
        return;
    try {
        if (const QString operador = TOperadorSorteio::Texto(); !operador.isEmpty())
            Sorteio->SetUsuarioExecucao(operador);
        if (Sorteio->SorteioManual(ui->edtNCupom->text().toInt()))
            accept();
        else
            RecusarCupom(kCupomInvalido);
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}
