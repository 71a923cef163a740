#pragma once

#include "commands/TAvisoSorteio.h"

#include <QDateTime>
#include <QList>

class TQuery;

// The winner notices kept in the program's own table avisosorteio, one row per automatic
// draw: what to send, how many attempts were made, the last error and when it went. A
// notice stays pending until a send succeeds, so a mail server that is down or slow when
// the draw runs loses nothing. The table is created the first time it is needed.
class TAvisosPendentes {
public:
    // A notice whose attempt started less than this ago is left to whoever started it:
    // the computer that ran the draw may still be sending it.
    static constexpr int kEsperaSegundos = 300;
    // A notice that keeps failing is tried again less and less often, but never less than
    // once a day, and never given up: it stays pending until it goes.
    static constexpr int kEsperaMaximaSegundos = 24 * 3600;

    struct TEstado {
        bool existe = false;
        int tentativas = 0;
        QString ultimoErro;
        bool enviado = false;
    };

    // Creates the table when missing, committed on a transaction of its own.
    static void CriarTabela();
    // Keeps the notice in the transaction of pQry (the draw's), so that the draw and its
    // notice are committed together. Database errors propagate.
    static void Registrar(TQuery& pQry, const TAvisoSorteio& pAviso);
    // Pending notices whose wait after the last attempt is over, oldest draw first.
    static QList<TAvisoSorteio> AEnviar();
    static void IniciarTentativa(int pSorteio);
    static void Enviado(int pSorteio);
    static void Falhou(int pSorteio, const QString& pErro);
    static int QuantidadePendente();
    static TEstado Estado(int pSorteio);

private:
    static void Executar(const QString& pSql);
};
