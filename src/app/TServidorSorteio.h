#pragma once

#include <QObject>
#include <QTextStream>
#include <QTimer>

class TRespondedorLog;

// The draw server without a screen (sorteio-kvex --servidor): connects as the program
// does, then runs the draw server's refresh step (the same one the main window's timer
// runs) at the interval of the draw settings, and writes one line per step to standard
// output (time, draw and winner, or why nothing ran) for the service journal. SIGTERM or
// SIGINT end it between two steps, never during one, with exit status 0.
//
// It runs only on the computer named as draw server; --definir makes this computer the
// server, once the supervisor's password is typed on the terminal.
class TServidorSorteio : public QObject {
    Q_OBJECT
public:
    TServidorSorteio(QTextStream& pSaida, QTextStream& pErros, QTextStream& pEntrada);

    // The program's entry for --servidor [--definir]: no windows, no display needed.
    static int Principal(int& argc, char** argv);

    // Needs a QCoreApplication. The exit status: 0 after a signal, or after --definir
    // succeeded; 2 on a computer that is not the draw server; 1 when it could not start
    // (database, another copy running, password refused).
    int Executar(bool pDefinir);

private:
    int Definir();
    bool Recusar();
    void Passo();
    int Intervalo();
    QString DescreverPasso(TRespondedorLog& pLog);
    void Registrar(const QString& pTexto);
    QString LerSenha();

    QTextStream& fSaida;
    QTextStream& fErros;
    QTextStream& fEntrada;
    QTimer fTimer;
    TRespondedorLog* fLog = nullptr;
    int fIntervalo;
};
