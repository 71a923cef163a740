#pragma once

#include "commands/TAvisoSorteio.h"

#include <QString>

class TSorteio;

// The e-mail that tells the person responsible for the promotion who won an automatic
// draw. Guests' names and addresses go into HTML: they are escaped, so that a name with
// "<" or "&" neither breaks the notice nor injects markup into it.
class TAvisoGanhador {
public:
    static QString Assunto(const TSorteio& pSorteio);
    // Loads the winning coupon in the draw's own transaction when there is one.
    static QString Corpo(TSorteio& pSorteio);
    // Builds the notice of a draw just run and keeps it as pending in the draw's own
    // transaction: committed with the draw, it is sent later even when the first send
    // fails or the program stops right after the commit. When it cannot be kept (the table
    // cannot be made) the draw still goes on and the notice is sent once, from memory.
    static TAvisoSorteio Registrar(TSorteio& pSorteio);
    // After the commit: hands the notice to the program's sender, which sends it off the
    // calling thread and retries it later when it fails; without one, sends it here.
    // Nothing is raised: the draw is committed whatever happens to its notice.
    static void Enviar(const TAvisoSorteio& pAviso);
};
