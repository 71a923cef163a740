#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The program's one source of "now". Every date or time the program stamps or compares
// comes from here, so that tests can stand at any moment (11:59, a month's end, a given
// supervisor hour) without touching the system clock.
class TRelogio {
public:
    static QDateTime Agora();
    static QDate Hoje();
    static QTime HoraAtual();

    // Freezes the clock at a moment; Liberar() returns to the system clock.
    static void Fixar(const QDateTime& pMomento);
    static void Liberar();
};
