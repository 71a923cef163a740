#include "forms/TFSelecaoSorteio.h"

#include "ui_TFSelecaoSorteio.h"

#include "forms/TBotaoAcao.h"
#include "output/TMsgs.h"

#include <exception>

TFSelecaoSorteio::TFSelecaoSorteio(QWidget* pPai) : TFPadrao(pPai), ui(std::make_unique<Ui::TFSelecaoSorteio>()) {
    ui->setupUi(this);
    setFixedSize(size());
    TBotaoAcao::Ligar(ui->btnOK, ui->acOK);
    TBotaoAcao::Ligar(ui->btnCancelar, ui->acCancelar);
    connect(ui->acOK, &QAction::triggered, this, [this] { Ok(); });
    connect(ui->acCancelar, &QAction::triggered, this, &QDialog::reject);
}

TFSelecaoSorteio::~TFSelecaoSorteio() = default;

void TFSelecaoSorteio::Preparar(const QDate& pDataInicio, const QDate& pDataFim, int pTipo, int pStatus) {
    ui->eddInicio->SetData(pDataInicio);
    ui->eddFim->SetData(pDataFim);
    ui->cmbTipo->setCurrentIndex(pTipo + 1);
    ui->cmbStatus->setCurrentIndex(pStatus + 1);
}

bool TFSelecaoSorteio::Abrir() { return exec() == QDialog::Accepted; }

QDate TFSelecaoSorteio::GetDataInicio() const { return ui->eddInicio->Data(); }
QDate TFSelecaoSorteio::GetDataFim() const { return ui->eddFim->Data(); }
int TFSelecaoSorteio::GetTipo() const { return ui->cmbTipo->currentIndex() - 1; }
int TFSelecaoSorteio::GetStatus() const { return ui->cmbStatus->currentIndex() - 1; }

void TFSelecaoSorteio::Ok() {
    try {
        if (DatasConferidas())
            accept();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}

// A field that never lost the focus was never checked: what it shows is checked here, so
// that a half-typed date is not taken as the one it showed before. A period without one
// of its ends would list nothing, so both must hold a date.
bool TFSelecaoSorteio::DatasConferidas() {
    for (TEditData* campo : {ui->eddInicio, ui->eddFim}) {
        const QDate data = campo->Data();
        if (!data.isValid() || campo->Texto() != data.toString(QStringLiteral("dd/MM/yy"))) {
            if (!campo->VerDataOk())
                return false;
        }
    }
    return true;
}
