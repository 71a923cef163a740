#pragma once

#include <QString>

class TAtaSorteio;
class TQuery;

// The printable record of a run draw (the "ata do sorteio"): one A4 page with the hotel,
// the promotion, the prize, the period, the moment, who ran it, how the winner was chosen
// and who won, and room for two signatures.
class TAtaSorteioPdf {
public:
    // What the page says besides the record itself, read from the database.
    struct TCabecalho {
        QString hotel;
        QString promocao;
        QString premio;
    };
    static TCabecalho LerCabecalho(TQuery& pQry, int pSorCodigo);

    // Writes the page to pArquivo; throws std::runtime_error when the file cannot be made.
    static void Gravar(const TAtaSorteio& pAta, const TCabecalho& pCabecalho, const QString& pArquivo);
};
