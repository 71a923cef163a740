#pragma once

// Memory the Firebird client, its engine and the system's font and graphics libraries keep
// until the process ends is not a leak of the program's: the sanitizer build's leak check
// leaves it out, so that what it reports is ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\n"
           "leak:libEngine12.so\n"
           "leak:libtommath.so\n"
           "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libcups.so\n";
}
