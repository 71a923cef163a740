#pragma once

// Hands the prize commands the windows they open: the lookup window of the prize lookup and
// the new-prize window of its register button. Called once at start-up, before any window
// looks a prize up.
class TJanelasPremio {
public:
    TJanelasPremio() = delete;

    static void Instalar();
    // Back to commands without windows (tests that install their own).
    static void Desinstalar();
};
