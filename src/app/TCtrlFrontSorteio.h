#pragma once

class QWidget;
class TFMain;

// What the main window asks of the program as a whole: logging on and off, opening the
// winners display when this computer shows it, and the refresh step of the timer.
class TCtrlFrontSorteio {
public:
    // Logs the active user off and asks for a login; without one the program ends.
    void SolicitarSenha(QWidget* pPai);
    // Opens the winners display when this computer's settings ask for it.
    void AbrirDisplayGanhadores(QWidget* pPai);
    // One refresh: the due automatic draw on the draw server, then the main window's panels
    // and the winners display when it is open.
    void AtualizaDados(TFMain& pMain);
    // This computer is the draw server: its name equals the settings' server name exactly.
    static bool EServidor();
};
