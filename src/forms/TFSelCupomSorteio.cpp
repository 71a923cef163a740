#include "forms/TFSelCupomSorteio.h"

#include "ui_TFSelCupomSorteio.h"

#include "access/TValidadorMaiusculas.h"
#include "forms/TBotaoAcao.h"
#include "output/TFuncao.h"
#include "output/TMsgs.h"
#include "util/TRelogio.h"

#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace {

// What VerificarDataHora answers for each problem it reports.
constexpr int kInicioDepoisDeHoje = 1;
constexpr int kFimAntesDoInicio = 2;

const QString kSemData = QStringLiteral("00/00/00");

} // namespace

TFSelCupomSorteio::TFSelCupomSorteio(QWidget* pPai)
    : TFPadrao(pPai), ui(std::make_unique<Ui::TFSelCupomSorteio>()) {
    ui->setupUi(this);
    setFixedSize(size());
    // Names are stored in capitals; accounts are numbers.
    ui->edtNome->setValidator(new TValidadorMaiusculas(ui->edtNome));
    ui->edtConta->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->edtConta));
    TBotaoAcao::Ligar(ui->btnOk, ui->acOk);
    TBotaoAcao::Ligar(ui->btnCancelar, ui->acCancelar);
    connect(ui->acOk, &QAction::triggered, this, [this] { Ok(); });
    connect(ui->acCancelar, &QAction::triggered, this, &QDialog::reject);
}

TFSelCupomSorteio::~TFSelCupomSorteio() = default;

bool TFSelCupomSorteio::Abrir() { return exec() == QDialog::Accepted; }

// Filled when the dialog comes up rather than on every activation: the message boxes of
// the checks below take the activation away and would otherwise undo the user's typing.
void TFSelCupomSorteio::showEvent(QShowEvent* pEvento) {
    TFPadrao::showEvent(pEvento);
    if (!pEvento->spontaneous())
        Preparar();
}

void TFSelCupomSorteio::Preparar() {
    const bool temPeriodo = vDataIni.isValid();
    ui->edDtIni->SetData(temPeriodo ? vDataIni : TRelogio::Hoje());
    ui->edDtFim->SetData(temPeriodo ? vDataFim : TRelogio::Hoje());
    ui->chkSoSorteados->setChecked(vSorteados);
}

void TFSelCupomSorteio::Ok() {
    try {
        // Leaving a date field checks what was typed in it.
        ui->btnOk->setFocus(Qt::OtherFocusReason);
        if (!DatasConferidas() || !ValidarPeriodo())
            return;
        vDataIni = ui->edDtIni->Data();
        vDataFim = ui->edDtFim->Data();
        vSorteados = ui->chkSoSorteados->isChecked();
        vNome = ui->edtNome->text();
        vConta = ui->edtConta->text();
        accept();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}

// A field that refused its date kept the focus. One that never lost it (the window was
// not the active one) is checked here, so that no date is taken unchecked.
bool TFSelCupomSorteio::DatasConferidas() {
    for (TEditData* campo : {ui->edDtIni, ui->edDtFim}) {
        if (focusWidget() == campo)
            return false;
        if (campo->Texto() == kSemData) {
            campo->SetData(QDate());
            continue;
        }
        const QDate data = campo->Data();
        const QString mostrado = data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : kSemData;
        if (campo->Texto() != mostrado && !campo->VerDataOk())
            return false;
    }
    return true;
}

// The check reports its own message. A start after today is refused as well, since an
// arrival period that has not begun lists nothing and the message says it is wrong.
bool TFSelCupomSorteio::ValidarPeriodo() {
    const int resposta = TFuncao::VerificarDataHora(ui->edDtIni->Data(), ui->edDtFim->Data(),
                                                    QStringLiteral("00:00"), QStringLiteral("00:00"),
                                                    false, true);
    if (resposta == kFimAntesDoInicio) {
        ui->edDtFim->SetData(TRelogio::Hoje());
        ui->edDtFim->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (resposta == kInicioDepoisDeHoje) {
        ui->edDtIni->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
