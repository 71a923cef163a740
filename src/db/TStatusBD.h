#pragma once

#include <firebird/Interface.h>

#include <exception>

// Status wrapper for the Firebird object API that turns every error the engine reports into
// an EBancoDados carrying its code, SQLSTATE and the server's own message text.
class TStatusBD : public Firebird::BaseStatusWrapper<TStatusBD> {
public:
    TStatusBD();
    ~TStatusBD();
    TStatusBD(const TStatusBD&) = delete;
    TStatusBD& operator=(const TStatusBD&) = delete;

    static void checkException(TStatusBD* pStatus);

    // Ends an engine object with pFim (close, free, detach, rollback); when the engine
    // refuses, the object is only released, so nothing leaks and nothing throws.
    template <typename T, typename F> static void Encerrar(T*& pObjeto, F pFim) {
        if (!pObjeto)
            return;
        try {
            TStatusBD st;
            (pObjeto->*pFim)(&st);
        } catch (const std::exception&) {
            pObjeto->release();
        }
        pObjeto = nullptr;
    }
};
