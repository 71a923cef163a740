#include "app/TInicio.h"

#include "db/TConexao.h"
#include "db/TDm.h"

int TInicio::Executar(QTextStream& pSaida) {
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
