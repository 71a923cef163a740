#pragma once

#include <memory>

class TQuery;

// Gives a borrowed query back to the data module that lent it, whatever way the borrower's
// scope ends. A borrower outliving the module (at the end of the program) deletes it.
struct TDevolveQuery {
    void operator()(TQuery* pQry) const;
};

using TQueryEmprestada = std::unique_ptr<TQuery, TDevolveQuery>;
