#pragma once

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
    // Sends the notice to the responsible person; a notice that fails is not retried.
    static void Enviar(TSorteio& pSorteio);
};
