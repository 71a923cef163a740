#pragma once

#include <QTextStream>

// Start-up of the program.
class TInicio {
public:
    // The desk program: one copy per session, the database, the controllers and the main
    // window, then the event loop. The exit code of the loop, or 1 when it could not start.
    static int Executar(int& argc, char** argv);
    // Without windows (a computer without a screen, a set-up check): connects as KVEX.INI
    // says and tells which database it uses. 0 when connected; 1 otherwise.
    static int VerificarConexao(QTextStream& pSaida);

private:
    static void InstalarJanelas();
};
