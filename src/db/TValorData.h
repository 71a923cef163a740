#pragma once

#include <QDate>
#include <QTime>
#include <QVariant>

// A date, time or date-time as the SQL literals read it from whatever a caller hands over:
// Qt date values, text typed by a user ("dd/MM/yyyy", "hh:mm", ISO) or a day serial as the
// hotel's other programs store it. An empty value keeps the base date at midnight, which is
// what a BETWEEN bound without a value is written as.
class TValorData {
public:
    // Day 0 of the date serials the hotel database and its other programs use; a date-time
    // equal to it is how they write "no date".
    static const QDate& DataBase();

    static TValorData Montar(QDate pData, QTime pHora);
    static TValorData DeData(QDate pData);
    static TValorData DeDataHora(const QDateTime& pMomento);
    static TValorData DeHora(QTime pHora);
    static TValorData DeSerial(double pSerial);
    static TValorData DeTexto(const QString& pTexto);
    // Raises EConversao for a value that is neither a date nor a number.
    static TValorData DeVariant(const QVariant& pValor);
    // A number from a Variant: dates as serials, text in the user's locale or with ".".
    static double DeVariantReal(const QVariant& pValor);

    double Serial() const;

    bool vazio = true;
    QDate data = DataBase();
    QTime hora = QTime(0, 0);
};
