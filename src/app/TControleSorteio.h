#pragma once

#include "records/TGenericList.h"
#include "records/TSorteio.h"

#include <memory>

class TDm;

// The program controller: it owns the program's data module for the whole run and holds
// the operations the main window and the winners display call on the draws as a whole.
class TControleSorteio {
public:
    // Creates the data module and connects as KVEX.INI says.
    TControleSorteio();
    ~TControleSorteio();
    bool Conectado() const { return fConectado; }

    // The promotion's settings window.
    static void EditarConfiguracao();

    // Every draw that has a winning coupon, newest first, each with its prize and its
    // coupon loaded. The caller owns the list, and the list its draws.
    static std::unique_ptr<TGenericList<TSorteio>> CarregarGanhadores();

private:
    std::unique_ptr<TDm> fDm;
    bool fConectado = false;
};
