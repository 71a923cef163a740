#pragma once

#include <QDateTime>
#include <QString>

// The supervisor's (user code 0) password of the hour. It is never stored: it is worked
// out from the day of the month, the month and the hour, so it changes every hour and
// cannot be read out of the hotel database. A keyed hash keeps a desk clerk who knows the
// date from reconstructing it; only whoever has the program's key (support) can give it
// out. Class operations only.
class TSenhaSupervisor {
public:
    TSenhaSupervisor() = delete;

    // Six characters 0-9/A-F for the moment's day, month and hour; minutes, seconds and
    // the year play no part.
    static QString Calcular(const QDateTime& pMomento);
    // The password for the program clock's current moment.
    static QString Atual();
};
