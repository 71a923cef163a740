#include "forms/TFConfSorteio.h"

#include "ui_TFConfSorteio.h"

#include "access/TCmdUsuario.h"
#include "access/TValidadorMaiusculas.h"
#include "forms/TDadosConfSorteio.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"
#include "util/TString.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <exception>

namespace {
const QString kNaoDefinido = QStringLiteral("Não definido!");
const QString kDicaServidor =
    QStringLiteral("Para definir o servidor entre em contato com  Suporte Técnico.");
const QString kEmailInvalido = QStringLiteral("O e-mail informado é inválido.");
const QString kSemTemporizador = QStringLiteral("O campo Temporizador deve ser preenchido.");
const QString kSemResponsavel =
    QStringLiteral("Os dados do responsável não estão preenchidos. Sem eles o sistema ") +
    QStringLiteral("não realizará sorteios automáticos. Deseja salvar as ") +
    QStringLiteral("configurações mesmo assim?");
const QString kFalhaSalvar = QStringLiteral("Não foi possível salvar as configurações.");

constexpr int kMsPorMinuto = 60000;
constexpr int kMaxInstrucao = 255; // the column's size
constexpr int kDireitaNomeServidor = 345;
constexpr int kEspacoServidor = 6;
const QColor kCorPainel(240, 240, 240);

// The instructions are stored with Windows line ends, which the other computers of the
// hotel show as they are; the memo works with plain line feeds.
QString InstrucaoParaMemo(QString pTexto) {
    return pTexto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString InstrucaoParaGravar(QString pTexto) {
    return pTexto.replace(u'\n', QStringLiteral("\r\n"));
}

int TamanhoGravado(const QString& pTextoMemo) {
    return int(pTextoMemo.size() + pTextoMemo.count(u'\n'));
}

void PintarPainel(QWidget* pPainel) {
    QPalette paleta = pPainel->palette();
    paleta.setColor(QPalette::Window, kCorPainel);
    pPainel->setPalette(paleta);
    pPainel->setAutoFillBackground(true);
}

bool ETeclaEnter(const QKeyEvent* pEvento) {
    return pEvento->key() == Qt::Key_Return || pEvento->key() == Qt::Key_Enter;
}
} // namespace

TFConfSorteio::TFConfSorteio(QWidget* pPai)
    : TFPadrao(pPai), ui(std::make_unique<Ui::TFConfSorteio>()) {
    ui->setupUi(this);
    setFixedSize(size());
    SetKeyPreview(true);
    PintarPainel(ui->pnlTopo);
    PintarPainel(ui->pnlBotoes);
    // Digits only, but through a validator rather than a length: a length would cut an
    // interval of 100 minutes or more, set elsewhere, the moment it is shown.
    ui->edtTemporizador->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,2}")), ui->edtTemporizador));
    ui->edtTextoCupom->setValidator(new TValidadorMaiusculas(ui->edtTextoCupom));
    connect(ui->memInstrucao, &QPlainTextEdit::textChanged, this, [this] { LimitarInstrucao(); });
    connect(ui->btnDefiniServidor, &QPushButton::clicked, this, [this] { DefinirServidor(); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFConfSorteio::~TFConfSorteio() = default;

void TFConfSorteio::Abrir() {
    try {
        TFConfSorteio janela;
        janela.CarregarTela();
        janela.AjustarUsuario();
        janela.exec();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}

void TFConfSorteio::CarregarTela() {
    const TConfigSorteio& config = TConfigSorteio::GetInstance();
    ui->edtNomePromocao->setText(config.nomePromocao());
    ui->edtSlogan->setText(config.slogan());
    ui->edtRespNome->setText(config.nomeResponsavel());
    ui->edtRespEmail->setText(config.emailResponsavel());
    // The field shows capitals whatever is stored, as it does while typing.
    ui->edtTextoCupom->setText(config.textoCupom().toUpper());
    ui->edtTemporizador->setText(QString::number(config.tempoAtualiza() / kMsPorMinuto));
    ui->lblNomeServidor->setText(config.servidor());
    ui->ckDisplay->setChecked(config.abriDisplay());
    ui->ckOcultarCamposVazios->setChecked(config.ocultarCamposVazios());
    ui->ckImpPrimeiroCupom->setChecked(config.impApenasPrimieroCupom());
    ui->ckCupomAcompanhante->setChecked(config.gerarCupomAcompanhante());
    ui->ckExibirDadosContaCupom->setChecked(config.exibirDadosContaCupom());
    const QString instrucao = InstrucaoParaMemo(config.instrucao());
    // Stored text is never cut, even when it is longer than what may be typed.
    fTamanhoInstrucao = TamanhoGravado(instrucao);
    ui->memInstrucao->setPlainText(instrucao);
    ExibirDicaServidor(ui->lblNomeServidor->text() == kNaoDefinido);
    PosicionarServidor();
}

void TFConfSorteio::AjustarUsuario() {
    const bool supervisor = TCmdUsuario::GetInstance().IsSupervisor();
    // Disabled as well as hidden, so that no accelerator can reach them.
    ui->btnDefiniServidor->setEnabled(supervisor);
    ui->ckExibirDadosContaCupom->setEnabled(supervisor);
    if (supervisor)
        return;
    AjustarServidor();
    OcultarDadosConta();
}

void TFConfSorteio::AjustarServidor() {
    ui->btnDefiniServidor->hide();
    fServidorADireita = true;
    PosicionarServidor();
}

// A hidden switch keeps the value it was loaded with, and is saved unchanged.
void TFConfSorteio::OcultarDadosConta() {
    QCheckBox* dadosConta = ui->ckExibirDadosContaCupom;
    if (dadosConta->isHidden())
        return;
    const int altura = dadosConta->height() + 6;
    dadosConta->hide();
    ui->gbCupom->setFixedHeight(ui->gbCupom->height() - altura);
    setFixedSize(width(), height() - altura);
}

void TFConfSorteio::ExibirDicaServidor(bool pExibir) {
    const QString dica = pExibir ? kDicaServidor : QString();
    ui->lblServidor->setToolTip(dica);
    ui->lblNomeServidor->setToolTip(dica);
}

// The labels take the width of their text. Beside the "Definir" button the name follows
// its caption; without the button both end at a fixed right edge.
void TFConfSorteio::PosicionarServidor() {
    QLabel* rotulo = ui->lblServidor;
    QLabel* nome = ui->lblNomeServidor;
    rotulo->adjustSize();
    nome->adjustSize();
    if (fServidorADireita) {
        nome->move(kDireitaNomeServidor - nome->width(), nome->y());
        rotulo->move(nome->x() - kEspacoServidor - rotulo->width(), rotulo->y());
    } else {
        nome->move(rotulo->x() + rotulo->width() + kEspacoServidor, nome->y());
    }
}

void TFConfSorteio::DefinirServidor() {
    ui->lblNomeServidor->setText(TApi::NomeComputador());
    ExibirDicaServidor(false);
    PosicionarServidor();
}

void TFConfSorteio::Confirmar() {
    try {
        if (!ValidarDados())
            return;
        TConfigSorteio& config = TConfigSorteio::GetInstance();
        const TDadosConfSorteio emVigor = TDadosConfSorteio::Ler(config);
        DadosDaTela().Aplicar(config);
        if (!config.Salvar()) {
            // What the database does not hold must not be in force either (another computer
            // could end up running the draws too); the window keeps what was typed.
            emVigor.Aplicar(config);
            TMsgs::Atencao(kFalhaSalvar);
            return;
        }
        accept();
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    }
}

bool TFConfSorteio::ValidarDados() {
    const bool responsavelCompleto =
        !ui->edtRespNome->text().isEmpty() && !ui->edtRespEmail->text().isEmpty();
    if (!EmailValido()) {
        TMsgs::Atencao(kEmailInvalido);
        ui->edtRespEmail->setFocus(Qt::OtherFocusReason);
        ui->edtRespEmail->selectAll();
        return false;
    }
    if (ui->edtTemporizador->text().isEmpty()) {
        TMsgs::Atencao(kSemTemporizador);
        ui->edtTemporizador->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return responsavelCompleto || TMsgs::Confirma(kSemResponsavel, 1, TMsgs::IconePergunta);
}

bool TFConfSorteio::EmailValido() const {
    const QString email = ui->edtRespEmail->text();
    return email.trimmed().isEmpty() || TString::ValidarEmail(email, false);
}

TDadosConfSorteio TFConfSorteio::DadosDaTela() const {
    TDadosConfSorteio d;
    d.instrucao = InstrucaoParaGravar(ui->memInstrucao->toPlainText());
    d.slogan = ui->edtSlogan->text();
    d.tempoAtualiza = ui->edtTemporizador->text().toInt() * kMsPorMinuto;
    d.nomePromocao = ui->edtNomePromocao->text();
    d.nomeResponsavel = ui->edtRespNome->text();
    d.emailResponsavel = ui->edtRespEmail->text();
    d.servidor = ui->lblNomeServidor->text();
    d.abriDisplay = ui->ckDisplay->isChecked();
    d.ocultarCamposVazios = ui->ckOcultarCamposVazios->isChecked();
    d.textoCupom = ui->edtTextoCupom->text();
    d.exibirDadosContaCupom = ui->ckExibirDadosContaCupom->isChecked();
    d.impApenasPrimieroCupom = ui->ckImpPrimeiroCupom->isChecked();
    d.gerarCupomAcompanhante = ui->ckCupomAcompanhante->isChecked();
    return d;
}

// The memo has no length of its own. Counted as stored (a line break takes two characters),
// so that what was typed always fits the column; what goes over is what was just typed or
// pasted, right before the cursor.
void TFConfSorteio::LimitarInstrucao() {
    QPlainTextEdit* memo = ui->memInstrucao;
    const int limite = qMax(kMaxInstrucao, fTamanhoInstrucao);
    int tamanho = TamanhoGravado(memo->toPlainText());
    if (tamanho > limite) {
        const QSignalBlocker bloqueio(memo);
        QTextCursor cursor = memo->textCursor();
        cursor.clearSelection();
        while (tamanho > limite && cursor.position() > 0) {
            cursor.deletePreviousChar();
            tamanho = TamanhoGravado(memo->toPlainText());
        }
        memo->setTextCursor(cursor);
    }
    fTamanhoInstrucao = tamanho;
}

// Enter moves on, even in the memo; Ctrl+Enter is how a line break is typed there.
bool TFConfSorteio::FormKeyPress(QKeyEvent* pEvento) {
    if (ETeclaEnter(pEvento) && (pEvento->modifiers() & Qt::ControlModifier) &&
        focusWidget() == ui->memInstrucao) {
        ui->memInstrucao->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return TFPadrao::FormKeyPress(pEvento);
}
