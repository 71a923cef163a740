/*
 * Hands a transaction back to the data module, deleting it directly when no module exists.
 */
#include "db/TDevolveTransacao.h"

#include "db/TDm.h"
#include "db/TTransacao.h"

void TDevolveTransacao::operator()(TTransacao* pTrans) const {
    TDm* dm = TDm::Instancia();
    if (!dm || !dm->FreeTransaction(pTrans))
        delete pTrans;
}
