#pragma once

#include "app/TResultadoSorteio.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TFMain;
}
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TCtrlFrontSorteio;
class TIndicadorAvisos;

// The desk's main window: the last and the next draw, the command buttons, and the timer
// whose refresh runs the due automatic draws on the draw server. On the draw server
// closing the window only hides it beside the clock, so the draws go on.
class TFMain : public QWidget {
    Q_OBJECT
public:
    explicit TFMain(TCtrlFrontSorteio& pFront, QWidget* pPai = nullptr);
    ~TFMain() override;

    // Reloads the next-draw and last-draw panels.
    void CarregarInfoTela();
    // One tick of the refresh cycle.
    void Timer1Timer();
    QTimer* Timer1() const { return fTimer; }
    QSystemTrayIcon* TrayIcon1() const { return fTray; }
    // Whether the desktop has a tray; tests stand in for desktops the platform lacks.
    // nullptr puts the platform's answer back.
    static void SetBandejaDisponivel(bool (*pFuncao)());

protected:
    void showEvent(QShowEvent* pEvento) override;
    void closeEvent(QCloseEvent* pEvento) override;
    bool event(QEvent* pEvento) override;

private:
    void FormActivate();
    void Ligar();
    void CentralizarNaTela();
    void MostrarProximo();
    void MostrarUltimo();
    void MostrarBanco();
    void btnCadastroClick();
    void btnGanhadoresClick();
    void btnRalizarSorteiosClick();
    void Abrir1Click();
    void Sair1Click();

    std::unique_ptr<Ui::TFMain> ui;
    TCtrlFrontSorteio& fFront;
    QTimer* fTimer;
    QSystemTrayIcon* fTray;
    QMenu* fPopTray;
    bool primeira = true;
    bool fMinimizadoNoServidor = false;
    TIndicadorAvisos* fAvisos;
    QLabel* fBanco;
    TResultadoSorteio fResultado;
};
