#pragma once

#include "forms/TFPadrao.h"

#include "records/TAtaSorteioPdf.h"

#include <memory>

class TAtaSorteio;

namespace Ui {
class TFAtaSorteio;
}

// The record of a run draw, as it was written when the draw ran, and its printable page
// (the "ata do sorteio"), saved where the user chooses and opened on request.
class TFAtaSorteio : public TFPadrao {
    Q_OBJECT
public:
    TFAtaSorteio(const TAtaSorteio& pAta, TAtaSorteioPdf::TCabecalho pCabecalho, QWidget* pPai = nullptr);
    ~TFAtaSorteio() override;

    // Shows the record of draw pSorCodigo modally; false, showing nothing, when the draw
    // has no record (it never ran, or ran before records were kept).
    static bool Abrir(int pSorCodigo);

    QString Texto() const;

private:
    void GerarPdf();

    std::unique_ptr<Ui::TFAtaSorteio> ui;
    const TAtaSorteio& fAta;
    TAtaSorteioPdf::TCabecalho fCabecalho;
};
