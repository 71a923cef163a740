#pragma once

#include <QLockFile>

// Only one copy of the program runs per user session: two copies on the draw server would
// run every automatic draw twice. The lock file lives in the user's runtime folder and is
// released when the program ends, also when it ends abnormally.
class TInstanciaUnica {
public:
    TInstanciaUnica();
    // False when another copy holds the lock.
    bool Obter();

private:
    QLockFile fTrava;
};
