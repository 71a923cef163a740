#pragma once

#include <QStringList>

class TQuery;

// Checks a run draw against its record, on the database as it stands: the draw still
// shows the recorded winner, the candidate list rebuilt for the recorded period (without
// the winners of draws run after it) has the recorded count and hash and puts the winner
// at the recorded index, and no coupon has won two draws.
class TAuditoriaSorteio {
public:
    struct TResultado {
        bool confere = true;
        QStringList linhas; // one finding per line, for the person who asked
    };
    static TResultado Verificar(TQuery& pQry, int pSorCodigo);
};
