#pragma once

// Why a printout did not reach the printer queue, as the clerk must be told it.
enum class TFalhaImpressora {
    Nenhuma,
    SemImpressora, // no printer named in KVEX.INI and no default destination
    NaoEncontrada, // the print server does not know the printer
    NaoResponde,   // the print server refused the connection or did not answer in time
    FilaCheia,     // the print server kept refusing new jobs: its queue stayed full
    Recusada,      // the print server refused the job for another reason
    Cancelada      // the user stopped the printing
};
