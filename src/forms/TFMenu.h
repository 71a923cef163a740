#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QPushButton;

namespace Ui {
class TFMenu;
}

// A small modal menu of buttons, one per option from the top down, that tells which one
// the user pressed.
class TFMenu : public QDialog {
    Q_OBJECT
public:
    explicit TFMenu(QWidget* pPai = nullptr);
    ~TFMenu() override;

    // AbrirMenuAcesso without access codes or enabled flags.
    static int AbrirMenu(const QString& pCaption, const QStringList& pOpcao, int pWidth, int pFoco);

    // Shows the menu modally with pCaption and one button per entry of pOpcao (two to
    // eight), pWidth pixels wide, the focus on option pFoco. pAcessos, when not empty, holds
    // an access code per option, kept on the option's action; pHabilitado, when not empty,
    // enables or disables the first two options. Returns the index of the option pressed
    // (0 for the top one), or -1 when the menu was closed without a choice.
    static int AbrirMenuAcesso(const QString& pCaption, const QStringList& pOpcao,
                               const QList<int>& pAcessos, const QList<bool>& pHabilitado,
                               int pWidth, int pFoco);

    void Montar(const QString& pCaption, const QStringList& pOpcao, const QList<int>& pAcessos,
                const QList<bool>& pHabilitado, int pWidth, int pFoco);
    int Escolha() const { return fEscolha; }
    QList<QPushButton*> Botoes() const;

    void setVisible(bool pVisivel) override;

private:
    void Ligar(QPushButton* pBotao, QAction* pAcao, int pIndice);
    void AdicionarBotao(const QString& pOpcao, int pIndice, const QList<int>& pAcessos);
    void Dimensionar(int pOpcoes, int pWidth);

    std::unique_ptr<Ui::TFMenu> ui;
    int FFoco = 0;
    int fEscolha = -1;
    // The buttons and actions added for the third option on, numbered from 1.
    std::vector<QPushButton*> fBotoesAdd;
    std::vector<QAction*> fActionsAdd;
};
