#pragma once

#include "app/TCacheImagens.h"

#include <QDateTime>
#include <QString>

// What the winners display shows of one winning draw: its texts ready for the screen, and
// which pictures go with it (by their records' codes, with the marks that tell whether a
// decoded copy is still the stored picture).
struct TGanhadorExibido {
    int sorteio = 0;
    QDateTime data;
    // The draw's winner as the draw names it (empty for a draw that isn't run).
    QString ganhador;
    // "Ganhador do Sorteio <type> de <dd/MM/yyyy>".
    QString textoSorteio;
    int premio = 0;
    QString descricao;
    bool premioComImagem = false;
    TCacheImagens::TMarca marcaPremio;
    int pessoa = 0;
    bool comFoto = false;
    TCacheImagens::TMarca marcaFoto;
};
