#pragma once

#include <QTextStream>

// Start-up of the program: opens the hotel database as configured in KVEX.INI and says
// plainly which database it is using, or that it could not connect.
class TInicio {
public:
    // 0 when connected; 1 otherwise.
    static int Executar(QTextStream& pSaida);
};
