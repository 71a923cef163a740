#pragma once

#include <QString>
#include <exception>

class TConexao;
class TQuery;

// The tables this program keeps for draw runs beside the hotel's: the draw's record
// ("atasorteio", one row per run, refused any change by a trigger of its own) and the row
// that serialises runs ("sorteiotrava"). Hotel databases predate them, so they are made
// here when missing, by whichever desk runs a draw first.
class TTabelasSorteio {
public:
    // Creates what is missing, each piece committed on a transaction of its own. Throws
    // ESorteioRecusado with a message for the desk when it cannot be made (typically: the
    // database user may not create tables).
    static void Garantir(TConexao& pConexao);
    // Whether the record table exists (read on pQry's transaction).
    static bool AtaExiste(TQuery& pQry);

    // One run at a time over the whole database: this transaction takes the lock row and
    // keeps it until it ends. While another desk holds it, waits up to pEsperaMs; then
    // throws ESorteioRecusado.
    static void TravarExecucao(TQuery& pQry, int pEsperaMs = 10000);
    // A lock held by another transaction (no-wait conflict, deadlock, update conflict).
    static bool Ocupado(const std::exception& pErro);
};
