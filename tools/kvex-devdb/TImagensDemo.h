#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Pictures for the demo database, drawn when it is created: prize posters and guests'
// portraits, so the winners display and the prize windows have something real to show.
class TImagensDemo {
public:
    // A poster with the prize's name; pFormato is "PNG" or "JPEG".
    static QByteArray Premio(const QString& pTitulo, const QColor& pCor, const char* pFormato);
    // A portrait with the guest's initials, as a JPEG like the hotel product's photos.
    static QByteArray Retrato(const QString& pNome, const QColor& pCor);
};
