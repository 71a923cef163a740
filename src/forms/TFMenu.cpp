/*
 * Builds a modal menu of buttons from a list of options and reports which one was pressed. The two
 * designed buttons take the first two options; a button and action are created for each further
 * option. Every button is tied to an action whose trigger stores the option's index and accepts
 * the dialog. AbrirMenuAcesso creates the menu, calls Montar, runs it and returns Escolha, which
 * stays -1 when Esc or closing rejects it.
 */
#include "forms/TFMenu.h"

#include "ui_TFMenu.h"

#include <QAction>
#include <QPushButton>

namespace {
constexpr int kEspacoEntreBotoes = 10;
constexpr int kAlturaExtra = 40;
} // namespace

TFMenu::TFMenu(QWidget* pPai) : QDialog(pPai), ui(std::make_unique<Ui::TFMenu>()) {
    ui->setupUi(this);
    // Rejecting leaves fEscolha at -1, the no-choice answer.
    connect(ui->acEsc, &QAction::triggered, this, &QDialog::reject);
    Ligar(ui->BitBtn1, ui->acBtn1, 0);
    Ligar(ui->BitBtn2, ui->acBtn2, 1);
}

TFMenu::~TFMenu() = default;

int TFMenu::AbrirMenu(const QString& pCaption, const QStringList& pOpcao, int pWidth, int pFoco) {
    return AbrirMenuAcesso(pCaption, pOpcao, {}, {}, pWidth, pFoco);
}

int TFMenu::AbrirMenuAcesso(const QString& pCaption, const QStringList& pOpcao,
                            const QList<int>& pAcessos, const QList<bool>& pHabilitado, int pWidth,
                            int pFoco) {
    TFMenu menu;
    menu.Montar(pCaption, pOpcao, pAcessos, pHabilitado, pWidth, pFoco);
    menu.exec();
    return menu.Escolha();
}

void TFMenu::Montar(const QString& pCaption, const QStringList& pOpcao, const QList<int>& pAcessos,
                    const QList<bool>& pHabilitado, int pWidth, int pFoco) {
    // Kept for setVisible, which moves the focus once the dialog is shown.
    FFoco = pFoco;
    setWindowTitle(pCaption);
    // value() gives an empty text for a missing option instead of failing.
    ui->acBtn1->setText(pOpcao.value(0));
    ui->acBtn2->setText(pOpcao.value(1));
    if (!pAcessos.isEmpty()) {
        ui->acBtn1->setData(pAcessos.value(0));
        ui->acBtn2->setData(pAcessos.value(1));
    }
    // A menu of one option has no second button to show.
    ui->BitBtn2->setVisible(pOpcao.size() > 1);
    for (int i = 2; i < pOpcao.size(); ++i)
        AdicionarBotao(pOpcao.at(i), i, pAcessos);
    // The height counts at least one row: with 3 options and 30-pixel buttons it is 3 * (30 + 10)
    // + 40 = 160.
    Dimensionar(int(qMax(pOpcao.size(), qsizetype(1))), pWidth);
    // Every action, the added ones included, is enabled first; only the first two then take a flag
    // from pHabilitado.
    for (QAction* acao : actions())
        acao->setEnabled(true);
    if (!pHabilitado.isEmpty())
        ui->acBtn1->setEnabled(pHabilitado.at(0));
    if (pHabilitado.size() > 1)
        ui->acBtn2->setEnabled(pHabilitado.at(1));
}

QList<QPushButton*> TFMenu::Botoes() const {
    QList<QPushButton*> botoes{ui->BitBtn1, ui->BitBtn2};
    botoes.append(QList<QPushButton*>(fBotoesAdd.begin(), fBotoesAdd.end()));
    return botoes;
}

// Each button shows its action and runs it; the action closes the menu with the option's
// index.
void TFMenu::Ligar(QPushButton* pBotao, QAction* pAcao, int pIndice) {
    // The button mirrors its action now and on each change, so enabling the action enables the
    // button.
    auto espelhar = [pBotao, pAcao] {
        pBotao->setText(pAcao->text());
        pBotao->setEnabled(pAcao->isEnabled());
    };
    espelhar();
    connect(pAcao, &QAction::changed, pBotao, espelhar);
    connect(pBotao, &QPushButton::clicked, pAcao, &QAction::trigger);
    // The index is stored before accept so that Escolha reads it after exec returns.
    connect(pAcao, &QAction::triggered, this, [this, pIndice] {
        fEscolha = pIndice;
        accept();
    });
}

void TFMenu::AdicionarBotao(const QString& pOpcao, int pIndice, const QList<int>& pAcessos) {
    const QRect modelo = ui->BitBtn1->geometry();
    const int passo = modelo.height() + kEspacoEntreBotoes;
    auto* botao = new QPushButton(ui->pnlMenu);
    // Added names count from 1: option index 2 becomes BitBtnAdd1 and acAdd1.
    botao->setObjectName(QStringLiteral("BitBtnAdd%1").arg(pIndice - 1));
    // Each added button is BitBtn1's rectangle moved down one step per index, e.g. with 30-pixel
    // buttons index 2 sits 80 pixels below it.
    botao->setGeometry(modelo.translated(0, passo * pIndice));
    auto* acao = new QAction(pOpcao, this);
    acao->setObjectName(QStringLiteral("acAdd%1").arg(pIndice - 1));
    if (!pAcessos.isEmpty())
        acao->setData(pAcessos.value(pIndice));
    // Adding the action to the dialog puts it in actions(), so Montar's enable loop reaches it.
    addAction(acao);
    Ligar(botao, acao, pIndice);
    fBotoesAdd.push_back(botao);
    fActionsAdd.push_back(acao);
}

// The buttons keep the margins they were designed with and follow the menu's width.
void TFMenu::Dimensionar(int pOpcoes, int pWidth) {
    const QRect modelo = ui->BitBtn1->geometry();
    // The right margin comes from the designed size, e.g. window 300 wide with a button from 10 to
    // 289 leaves 10, so a 400-pixel menu gives buttons 380 wide.
    const int margemDireita = width() - modelo.right() - 1;
    // qMax keeps the width positive when pWidth is smaller than the margins.
    const int largura = qMax(1, pWidth - modelo.left() - margemDireita);
    for (QPushButton* botao : Botoes())
        botao->resize(largura, botao->height());
    setFixedSize(pWidth, pOpcoes * (modelo.height() + kEspacoEntreBotoes) + kAlturaExtra);
}

// The dialog moves the focus to its default button as it is shown; the chosen option takes
// it afterwards.
void TFMenu::setVisible(bool pVisivel) {
    QDialog::setVisible(pVisivel);
    // A focus index outside the buttons leaves the focus where the dialog put it.
    if (pVisivel && FFoco >= 0 && FFoco < Botoes().size())
        Botoes().at(FFoco)->setFocus();
}
