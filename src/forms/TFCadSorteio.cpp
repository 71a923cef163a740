#include "forms/TFCadSorteio.h"

#include "ui_TFCadSorteio.h"

#include "access/TCmdUsuario.h"
#include "access/TValidadorMaiusculas.h"
#include "commands/TCmdPremio.h"
#include "commands/TCmdSorteio.h"
#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "output/TMsgs.h"
#include "records/TPremio.h"
#include "records/TSorteio.h"
#include "util/TRelogio.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <exception>

namespace {

const QString kSemPremio = QStringLiteral("É preciso definir um prêmio para o sorteio.");

// Switching to another window (a lookup or a message in front) is no leaving of the field.
bool SaidaDoCampo(const QEvent* pEvento) {
    const auto motivo = static_cast<const QFocusEvent*>(pEvento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

// Runs what a click or a key asked for; an error must not leave the event handler.
void Proteger(const std::function<void()>& pPasso) {
    try {
        pPasso();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}

} // namespace

TFCadSorteio::TFCadSorteio(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFCadSorteio>()) {
    ui->setupUi(this);
    setFixedSize(size());
    SetKeyPreview(true);
    ui->edtAno->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ui->edtAno));
    // Descriptions are compared in capitals.
    ui->edtPremio->setValidator(new TValidadorMaiusculas(ui->edtPremio));
    ui->edtPremio->installEventFilter(this);
    ui->spLocPre->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(ui->cmbTipo, &QComboBox::currentIndexChanged, this, [this] { AplicarTipo(); });
    connect(ui->edtPremio, &QLineEdit::textEdited, this, [this](const QString& t) { PremioEditado(t); });
    connect(ui->spLocPre, &QToolButton::clicked, this, [this] { Proteger([this] { LocalizarPremio(); }); });
    connect(ui->bntOK, &QPushButton::clicked, this, [this] { Proteger([this] { Ok(); }); });
    connect(ui->bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFCadSorteio::~TFCadSorteio() = default;

bool TFCadSorteio::Abrir() {
    TFCadSorteio janela;
    janela.PrepararInclusao();
    return janela.exec() == QDialog::Accepted;
}

bool TFCadSorteio::Abrir(TSorteio& pSorteio, int pFuncao) {
    TFCadSorteio janela;
    janela.Preencher(pSorteio, pFuncao);
    return janela.exec() == QDialog::Accepted;
}

void TFCadSorteio::PrepararInclusao() {
    funcao = fcIncluir;
    setWindowTitle(QStringLiteral("Incluir Sorteio"));
    premio = 0;
    ui->lblNumCodigo->clear();
    const QDate hoje = TRelogio::Hoje();
    ui->edtData->SetData(hoje);
    ui->cmbMes->setCurrentIndex(hoje.month() - 1);
    ui->edtAno->setText(QString::number(hoje.year()));
    ui->cmbTipo->setCurrentIndex(TSorteio::tpDiario);
    AplicarTipo();
}

void TFCadSorteio::Preencher(TSorteio& pSorteio, int pFuncao) {
    funcao = pFuncao;
    sorteio = &pSorteio;
    ui->lblNumCodigo->setText(QString::number(pSorteio.Codigo()));
    ui->edtData->SetData(pSorteio.Data().date());
    ui->cmbMes->setCurrentIndex(pSorteio.Mes() - 1);
    ui->edtAno->setText(QString::number(pSorteio.Ano()));
    premio = pSorteio.PremioCod();
    ui->cmbTipo->setCurrentIndex(pSorteio.Tipo());
    MostrarPremio(
        Dm().GetCod(QStringLiteral("SELECT pre_descricao FROM premio WHERE pre_codigo = ") + TSQL::ToStr(premio))
            .toString());
    ui->chkAutomatico->setChecked(pSorteio.Automatico());
    static const char* const kTitulos[] = {"Incluir Sorteio", "Editar Sorteio", "Visualizar Sorteio",
                                           "Excluir Sorteio"};
    if (pFuncao >= fcEditar && pFuncao <= fcExcluir)
        setWindowTitle(QString::fromUtf8(kTitulos[pFuncao]));
    ui->pmlDados->setEnabled(pFuncao == fcEditar);
    AplicarTipo();
}

// A daily draw takes its day from the date; a monthly one also needs the month, a yearly
// one the year. Disabled fields keep their values.
void TFCadSorteio::AplicarTipo() {
    const int tipo = ui->cmbTipo->currentIndex();
    for (QWidget* mes : {static_cast<QWidget*>(ui->lblMes), static_cast<QWidget*>(ui->cmbMes)})
        mes->setEnabled(tipo == TSorteio::tpMensal);
    for (QWidget* ano : {static_cast<QWidget*>(ui->lblAno), static_cast<QWidget*>(ui->edtAno)})
        ano->setEnabled(tipo == TSorteio::tpAnual);
}

bool TFCadSorteio::eventFilter(QObject* pObjeto, QEvent* pEvento) {
    if (pObjeto == ui->edtPremio) {
        if (pEvento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvento)->key() == Qt::Key_F3) {
            Proteger([this] { LocalizarPremio(); });
            return true;
        }
        if (pEvento->type() == QEvent::FocusOut && SaidaDoCampo(pEvento))
            Proteger([this] { edtPremioExit(); });
    }
    return TFPadrao::eventFilter(pObjeto, pEvento);
}

void TFCadSorteio::PremioEditado(const QString& pTexto) {
    premioDigitado = true;
    if (pTexto.isEmpty())
        premio = 0;
}

// The description typed names the prize when exactly one prize has it; otherwise the
// user picks in the lookup.
void TFCadSorteio::edtPremioExit() {
    if (!premioDigitado)
        return;
    premioDigitado = false;
    const QString texto = ui->edtPremio->text().trimmed();
    ui->edtPremio->setText(texto);
    if (texto.isEmpty()) {
        premio = 0;
        return;
    }
    TQueryEmprestada qry(Dm().GetQuery());
    qry->SQL() = QStringList{QStringLiteral("SELECT pre_codigo FROM premio"),
                             QStringLiteral(" WHERE UPPER(pre_descricao) = ") + TSQL::ToStr(texto)};
    qry->Open();
    qry->FetchAll();
    if (qry->RecordCount() == 1) {
        premio = qry->Fields(0).AsInteger();
        return;
    }
    qry.reset();
    LocalizarPremio();
}

void TFCadSorteio::LocalizarPremio() {
    premioDigitado = false;
    const std::unique_ptr<TPremio> escolhido = TCmdPremio().LocalizarPremio();
    premio = escolhido ? escolhido->codigo() : 0;
    MostrarPremio(premio ? escolhido->descricao() : QString());
}

// A long description is shown from its start, where the prize is named.
void TFCadSorteio::MostrarPremio(const QString& pDescricao) {
    ui->edtPremio->setText(pDescricao);
    ui->edtPremio->setCursorPosition(0);
}

void TFCadSorteio::Ok() {
    if (funcao == fcVisualizar) {
        accept();
        return;
    }
    if (funcao == fcExcluir) {
        TCmdSorteio().ExcluirSorteio(*sorteio);
        accept();
        return;
    }
    Gravar();
}

void TFCadSorteio::Gravar() {
    // The prize typed but not yet settled (the field never lost the focus) counts.
    edtPremioExit();
    if (!PremioDefinido() || !DataConferida() || !AnoInformado())
        return;
    const int tipo = ui->cmbTipo->currentIndex();
    const int mes = ui->cmbMes->currentIndex() + 1;
    const int ano = AnoDigitado();
    const bool automatico = ui->chkAutomatico->isChecked();
    if (funcao == fcIncluir)
        TCmdSorteio().NovoSorteio(0, tipo, premio, mes, ano, TCmdUsuario::GetInstance().GetUsuarioAtivo(),
                                  DataSorteio(), automatico);
    else
        TCmdSorteio().EditarSorteio(sorteio->Codigo(), tipo, premio, mes, ano, DataSorteio(), automatico);
    accept();
}

bool TFCadSorteio::PremioDefinido() {
    if (premio != 0)
        return true;
    TMsgs::Atencao(kSemPremio);
    ui->edtPremio->setFocus(Qt::OtherFocusReason);
    return false;
}

// A draw without a day would never be listed nor run: the field's own check names the
// problem, and a field that never lost the focus is checked here.
bool TFCadSorteio::DataConferida() {
    const QDate data = ui->edtData->Data();
    const QString mostrado = data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
    if (data.isValid() && ui->edtData->Texto() == mostrado)
        return true;
    return ui->edtData->VerDataOk();
}

// Monthly and yearly draws need the year; a daily one takes its day, year included, from
// the date, so an empty year field does not stop it.
bool TFCadSorteio::AnoInformado() {
    bool ok = false;
    ui->edtAno->text().toInt(&ok);
    if (ok || ui->cmbTipo->currentIndex() == TSorteio::tpDiario)
        return true;
    TMsgs::Atencao(QStringLiteral("Informe o ano do sorteio."));
    if (ui->edtAno->isEnabled())
        ui->edtAno->setFocus(Qt::OtherFocusReason);
    return false;
}

int TFCadSorteio::AnoDigitado() const {
    bool ok = false;
    const int ano = ui->edtAno->text().toInt(&ok);
    return ok ? ano : ui->edtData->Data().year();
}

// Draws belong to the whole of their day.
QDateTime TFCadSorteio::DataSorteio() const { return QDateTime(ui->edtData->Data(), QTime(23, 59, 59)); }
