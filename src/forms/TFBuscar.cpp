/*
 * A search tool window over a QTableWidget. Every edit of the text, and every toggle of chkOrdem,
 * runs TFuncaoUtil::Localizar on the grid at once. Abrir returns the typed text only when the
 * window is accepted.
 */
#include "forms/TFBuscar.h"

#include "ui_TFBuscar.h"

#include "forms/TFuncaoUtil.h"

#include <QTableWidget>

TFBuscar::TFBuscar(QTableWidget* pGrid, QWidget* pPai)
    : TFPadrao(pPai), ui(std::make_unique<Ui::TFBuscar>()), Grid(pGrid) {
    ui->setupUi(this);
    setWindowFlag(Qt::Tool);
    setFixedSize(size());
    // textEdited fires only on the user's own edits, so the setText in Digitado does not trigger
    // it again.
    connect(ui->edtBuscar, &QLineEdit::textEdited, this, [this] { Digitado(); });
    connect(ui->chkOrdem, &QCheckBox::toggled, this, [this] {
        ui->edtBuscar->setFocus();
        Pesquisar();
    });
    connect(ui->acLocalizarProximo, &QAction::triggered, this, [this] {
        if (Grid)
            TFuncaoUtil::LocalizarProximo(Grid);
    });
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, acEsc(), &QAction::trigger);
}

TFBuscar::~TFBuscar() = default;

QString TFBuscar::Abrir(QTableWidget* pGrid) {
    TFBuscar janela(pGrid);
    return janela.exec() == QDialog::Accepted ? janela.Texto() : QString();
}

QString TFBuscar::Texto() const { return ui->edtBuscar->text(); }

// Letters become capitals as they are typed, as the lists show most of their texts.
void TFBuscar::Digitado() {
    QLineEdit* campo = ui->edtBuscar;
    const QString maiusculas = campo->text().toUpper();
    if (maiusculas != campo->text()) {
        const int cursor = campo->cursorPosition();
        campo->setText(maiusculas);
        // setText moves the cursor to the end; putting it back lets the user keep typing in the
        // middle of the text.
        campo->setCursorPosition(cursor);
    }
    Pesquisar();
}

void TFBuscar::Pesquisar() {
    if (Grid)
        TFuncaoUtil::Localizar(Grid, ui->edtBuscar->text(), ui->chkOrdem->isChecked());
}
