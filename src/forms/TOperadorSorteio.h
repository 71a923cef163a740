#pragma once

#include <QString>

// Who is running a draw at this desk, as the draw's record names them: the logged-in
// user's code and name; empty when nobody is logged in.
class TOperadorSorteio {
public:
    static QString Texto();
};
