#pragma once

#include <functional>

// The windows' last line against errors: an error that leaves a Qt event handler ends the
// program, so what a window does on a click runs through here, and an error nobody caught
// is shown to the user as a stop message while the program goes on.
class TErroJanela {
public:
    TErroJanela() = delete;

    // True when pPasso ran to its end.
    static bool Proteger(const std::function<void()>& pPasso);
};
