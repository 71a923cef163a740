#pragma once

#include "records/TImagem.h"

#include <QByteArray>
#include <QString>

class TCampo;

// Picture handling shared by records and windows: the bytes a picture is stored as, and
// reading a picture back from a query column (prize pictures, guests' photos).
class TManipulaImagem {
public:
    TManipulaImagem() = delete;

    // JPEG is re-compressed at quality 25 to keep the database small; every other picture
    // is stored as PNG, which loses nothing. No picture gives no bytes.
    static QByteArray PrepararImagemSalvar(const TImagem& pImagem);
    // NULL or zero bytes give no picture. Raises EImagemInvalida when the bytes are neither
    // JPEG, PNG nor bitmap.
    static void LoadImageFromDB(const TCampo& pField, TImagem& pImagem);
    // Every row's first column is read in turn, so the last row's picture remains; with no
    // row the picture is left as it was.
    static void CarregarImagem(const QString& pScript, TImagem& pImagem);
    static void CarregarFotoPessoa(int pPesCodigo, TImagem& pImagem);

    static constexpr int kQualidadeJpeg = 25;
};
