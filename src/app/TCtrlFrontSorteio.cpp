/*
 * Carries out the main window's program-wide requests through the user, settings and display
 * singletons: login, opening the display, the draw-server check and the timer's refresh step.
 */
#include "app/TCtrlFrontSorteio.h"

#include "access/TCmdUsuario.h"
#include "access/TFSenha.h"
#include "app/TFDisplayGanhadores.h"
#include "app/TFMain.h"
#include "app/TPassoServidor.h"
#include "records/TConfigSorteio.h"
#include "util/TApi.h"

#include <QCoreApplication>

void TCtrlFrontSorteio::SolicitarSenha(QWidget* pPai) {
    // The user is logged off before the login opens, so a login window closed without logging in
    // leaves no active user and ends the program.
    TCmdUsuario::GetInstance().DesativaUsuario();
    TFSenha::Abrir(pPai);
    if (!TCmdUsuario::GetInstance().HaUsuarioAtivo())
        QCoreApplication::exit(0);
}

void TCtrlFrontSorteio::AbrirDisplayGanhadores(QWidget* pPai) {
    if (TConfigSorteio::GetInstance().abriDisplay())
        TFDisplayGanhadores::Abrir(pPai);
}

bool TCtrlFrontSorteio::EServidor() { return TConfigSorteio::GetInstance().servidor() == TApi::NomeComputador(); }

void TCtrlFrontSorteio::AtualizaDados(TFMain& pMain) {
    TPassoServidor::Executar();
    pMain.CarregarInfoTela();
    // Instancia() is null while the display is closed, and then only the main window is refreshed.
    if (TFDisplayGanhadores* display = TFDisplayGanhadores::Instancia())
        display->Atualizar();
}
