#pragma once

#include <firebird/Interface.h>

#include <QString>

// The client library's entry points, loaded once per process. The provider routes a name
// of the form "host:path" to a server and a plain path to the embedded engine.
class TFirebird {
public:
    static Firebird::IMaster* Master();
    static Firebird::IUtil* Util();
    static Firebird::IProvider* Provider();

    // The embedded engine keeps its lock files in a folder every desktop user can write,
    // unless the environment already names one.
    static void PrepararAmbiente();
};
