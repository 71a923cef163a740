#pragma once

#include <QString>

// Operating-system facts the program needs.
class TApi {
public:
    // This computer's name as the draw-server setting compares it: the host's short name
    // (up to the first dot), cut to 15 characters. Read once per run and kept.
    static QString NomeComputador();
};
