#pragma once

#include <firebird/Interface.h>

// Status wrapper for the Firebird object API that turns every error the engine reports into
// an EBancoDados carrying its code, SQLSTATE and the server's own message text.
class TStatusBD : public Firebird::BaseStatusWrapper<TStatusBD> {
public:
    TStatusBD();
    ~TStatusBD();
    TStatusBD(const TStatusBD&) = delete;
    TStatusBD& operator=(const TStatusBD&) = delete;

    static void checkException(TStatusBD* pStatus);
};
