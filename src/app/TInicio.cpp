#include "app/TInicio.h"

#include "app/TAplicacao.h"
#include "app/TControleSorteio.h"
#include "app/TCtrlFrontSorteio.h"
#include "app/TFMain.h"
#include "app/TGuardaBanco.h"
#include "app/TIconePrograma.h"
#include "app/TInstanciaUnica.h"
#include "commands/TCmdSorteio.h"
#include "commands/TEnvioAvisos.h"
#include "db/TConexao.h"
#include "db/TDm.h"
#include "forms/TFCupom.h"
#include "forms/TJanelasPremio.h"
#include "output/TMsgs.h"
#include "records/TConfigSorteio.h"

int TInicio::VerificarConexao(QTextStream& pSaida) {
    TDm dm;
    if (!dm.ConectarBancoKVEX()) {
        pSaida << "Não foi possível conectar ao banco de dados " << dm.GetDataBaseName()
               << " (configuração em " << dm.GetArquivoIni() << ").\n";
        return 1;
    }
    pSaida << "Conectado ao banco de dados " << dm.BD()->DatabaseName() << " como " << dm.Usuario() << ".\n";
    if (TDm::UsandoBancoReserva())
        pSaida << "Atenção: o banco configurado não está disponível; usando o banco reserva.\n";
    return 0;
}

// Commands sit below the windows; the windows they open are handed to them here.
void TInicio::InstalarJanelas() {
    TCmdSorteio::SetJanelaCupom(&TFCupom::Abrir);
    TJanelasPremio::Instalar();
}

int TInicio::Executar(int& argc, char** argv) {
    TAplicacao app(argc, argv);
    app.setWindowIcon(TIconePrograma::Icone());
    TGuardaBanco guarda;
    TInstanciaUnica instancia;
    if (!instancia.Obter()) {
        TMsgs::Stop(QStringLiteral("Sorteio KVEX já está em execução no momento."));
        return 1;
    }
    TControleSorteio controle;
    TGuardaBanco::AvisarConfiguracao(Dm());
    // Nothing at the desk works without the hotel's database: say so instead of opening
    // windows that would fail one by one.
    if (!controle.Conectado()) {
        TMsgs::Stop(TGuardaBanco::MensagemSemBanco(Dm()));
        return 1;
    }
    guarda.AposConectar();
    TCtrlFrontSorteio front;
    // Notices go out in the background: the desk never waits for the mail server.
    TEnvioAvisos envio;
    InstalarJanelas();
    int resultado = 0;
    {
        TFMain principal(front);
        principal.show();
        resultado = app.exec();
    }
    TConfigSorteio::LiberarDaMemoria();
    return resultado;
}
