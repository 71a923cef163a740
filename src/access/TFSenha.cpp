#include "access/TFSenha.h"
#include "ui_TFSenha.h"

#include "access/TCmdUsuario.h"
#include "access/TUsuario.h"
#include "access/TValidadorMaiusculas.h"
#include "output/TFuncao.h"
#include "output/TMsgs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <exception>

namespace {
// Focus that comes and goes with the whole window (another window in front, a message box,
// a menu) is not the user moving between fields.
bool MudancaDeCampo(const QEvent* pEvento) {
    const auto reason = static_cast<const QFocusEvent*>(pEvento)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool ETeclaEnter(int pTecla) { return pTecla == Qt::Key_Return || pTecla == Qt::Key_Enter; }
} // namespace

TFSenha::TFSenha(QWidget* pPai) : QDialog(pPai), ui(std::make_unique<Ui::TFSenha>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->edtLogin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->edtLogin));
    ui->edmSenha->setValidator(new TValidadorMaiusculas(ui->edmSenha));
    ui->edtLogin->installEventFilter(this);
    ui->edmSenha->installEventFilter(this);
    connect(ui->btnOK, &QPushButton::clicked, ui->acOK, &QAction::trigger);
    connect(ui->acOK, &QAction::triggered, this, &TFSenha::acOKExecute);
}

TFSenha::~TFSenha() = default;

void TFSenha::Abrir(QWidget* pPai) {
    TFSenha janela(pPai ? pPai : QApplication::activeWindow());
    janela.vCanClose = false;
    janela.exec();
}

QString TFSenha::GetNomeUsuario(int pUsuCodigo) const { return TUsuario::GetNome(pUsuCodigo); }

bool TFSenha::ValidarEntrada(int pUsuCodigo, const QString& pUsuSenha) {
    try {
        TCmdUsuario::GetInstance().SetUsuario(TUsuario::Login(pUsuCodigo, pUsuSenha));
        return true;
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
    ui->edmSenha->clear();
    TFuncao::ForcarFoco(ui->edmSenha);
    // Right after a message box the window may not be active again yet; then the field is
    // remembered and gets the focus as soon as it is.
    ui->edmSenha->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFSenha::acOKExecute() {
    const QString senha = ui->edmSenha->text();
    const QString codigo = ui->edtLogin->text();
    if (senha.isEmpty() || codigo.isEmpty())
        return;
    if (ValidarEntrada(codigo.toInt(), senha)) {
        vCanClose = true;
        accept();
    }
}

void TFSenha::edtLoginExit() {
    const QString codigo = ui->edtLogin->text();
    QString nome;
    try {
        if (!codigo.isEmpty())
            nome = GetNomeUsuario(codigo.toInt());
    } catch (const std::exception& e) {
        // Nothing may leave an event handler; the user still learns why no name appears.
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
    ui->edtUsuario->setText(nome);
}

void TFSenha::reject() {
    if (vCanClose)
        QDialog::reject();
}

void TFSenha::closeEvent(QCloseEvent* pEvento) {
    if (!vCanClose) {
        pEvento->ignore();
        TMsgs::Atencao(QStringLiteral("É preciso estar autenticado para encerrar o sistema."));
        return;
    }
    QDialog::closeEvent(pEvento);
}

bool TFSenha::event(QEvent* pEvento) {
    // Only the first activation: coming back from a message box must leave the focus
    // where the window put it (the password field after a refusal).
    if (pEvento->type() == QEvent::WindowActivate && !fAtivada) {
        fAtivada = true;
        const bool tratado = QDialog::event(pEvento);
        TFuncao::ForcarFoco(ui->edtLogin, this);
        return tratado;
    }
    return QDialog::event(pEvento);
}

bool TFSenha::eventFilter(QObject* pObjeto, QEvent* pEvento) {
    switch (pEvento->type()) {
    case QEvent::KeyPress:
        if (TeclaDoCampo(pObjeto, static_cast<QKeyEvent*>(pEvento)->key()))
            return true;
        break;
    case QEvent::FocusOut:
        if (pObjeto == ui->edtLogin && MudancaDeCampo(pEvento))
            edtLoginExit();
        break;
    case QEvent::FocusIn:
        // A password half seen by someone else is never completed: every visit starts over.
        if (pObjeto == ui->edmSenha && MudancaDeCampo(pEvento))
            ui->edmSenha->clear();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(pObjeto, pEvento);
}

bool TFSenha::TeclaDoCampo(QObject* pCampo, int pTecla) {
    if (!ETeclaEnter(pTecla))
        return false;
    if (pCampo == ui->edtLogin)
        ui->edmSenha->setFocus(Qt::TabFocusReason);
    else
        ui->acOK->trigger();
    return true;
}
