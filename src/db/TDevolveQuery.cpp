/*
 * Hands a query back to the data module, deleting it when that fails.
 */
#include "db/TDevolveQuery.h"

#include "db/TDm.h"
#include "db/TQuery.h"

void TDevolveQuery::operator()(TQuery* pQry) const {
    TDm* dm = TDm::Instancia();
    if (!dm || !dm->FreeQuery(pQry))
        delete pQry;
}
