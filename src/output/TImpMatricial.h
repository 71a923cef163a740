#pragma once

#include <QStringList>

class TRAWPrinter;

// Kind of text printer a printout is meant for. Only timExt40Col and timNone get the
// paper cut at the end of the job; the coupons use timNone.
enum class TTipoImpMatricial { timExt40Col = 0, timExt80Col = 1, timExtM = 2, timNone = 3 };

// What TFuncao::ImprimirMatricial prints: the lines, in order, on a printer whose
// PrinterName the caller has already set. The printer is not owned.
struct TImpMatricial {
    TRAWPrinter* RAWPrinter = nullptr;
    QStringList Linhas;
    TTipoImpMatricial Tipo = TTipoImpMatricial::timNone;
};
