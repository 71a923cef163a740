/*
 * Marks the record changed when the code differs, and never clears that mark.
 */
#include "records/TEntidade.h"

void TEntidade::SetCodigo(int pCodigo) {
    SetAlterado(Alterado() || pCodigo != _codigo);
    _codigo = pCodigo;
}
