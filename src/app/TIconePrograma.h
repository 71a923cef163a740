#pragma once

#include <QIcon>

// The program's icon, for its windows and for the tray: without one the tray shows
// nothing to click, and a hidden draw server could not be brought back.
class TIconePrograma {
public:
    static QIcon Icone();
};
