#pragma once

#include "records/TGenericList.h"
#include "records/TSorteio.h"

#include <memory>

// The program controller: the operations the main window and the winners display call on
// the draws as a whole. It keeps no state of its own.
class TControleSorteio {
public:
    // Every draw that has a winning coupon, newest first, each with its prize and its
    // coupon loaded. The caller owns the list, and the list its draws.
    static std::unique_ptr<TGenericList<TSorteio>> CarregarGanhadores();
};
