#include "output/TAnsi.h"

#include "db/TWin1252.h"

// The desk's code page is the hotel database's: one table serves both.
QByteArray TAnsi::Codificar(const QString& pTexto) { return TWin1252::Codificar(pTexto); }
