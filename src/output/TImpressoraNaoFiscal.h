#pragma once

#include <QString>

// The control sequences of the front desk's receipt printer, by its maker as named in
// KVEX.INI (section IMPRESSORA_NAO_FISCAL). Class operations only; every call reads the
// settings file again, so a maker changed by hand takes effect at the next printout.
class TImpressoraNaoFiscal {
public:
    TImpressoraNaoFiscal() = delete;

    // Maker codes.
    static constexpr int kNenhum = 0;
    static constexpr int kDaruma = 1;
    static constexpr int kBematech = 2;
    static constexpr int kDiebold = 3;
    static constexpr int kElgin = 4;

    // The maker from "FABRICANTE": its letters a to z made capitals, compared exactly.
    static int Fabricante();

    // The paper-cut sequence: the maker's prefix (BEMATECH only), then the codes of
    // "CODIGOS_ASCII" or, when that key is empty, the maker's own. Every call also deletes
    // the obsolete key CODIGOS_ASCII of section GUILHOTINA. Never raises: what was built
    // before a problem is the answer.
    static QString Guilhotina();

    // A list of decimal codes ("27,109") as the characters they stand for. Items are
    // separated by commas or blanks, a double-quoted item is kept whole; the first item
    // that is not a number ends the list.
    static QString Caracteres(const QString& pCodigos);

private:
    static QString Prefixo(int pFabricante);
    static QString CorteDoFabricante(int pFabricante);
};
