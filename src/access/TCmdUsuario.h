#pragma once

#include "access/TUsuario.h"

#include <memory>

// The active user of the whole program: whoever logged in last through the login window,
// or nobody. Every window and command that stamps a user on a record asks here. One
// instance per process, made on first use and gone when the program ends.
class TCmdUsuario {
public:
    static TCmdUsuario& GetInstance();

    TCmdUsuario(const TCmdUsuario&) = delete;
    TCmdUsuario& operator=(const TCmdUsuario&) = delete;

    // Takes the user over; a user still active is freed first, so nothing leaks when a
    // caller skipped DesativaUsuario.
    void SetUsuario(std::unique_ptr<TUsuario> pUsuario);
    // An unloaded user with that code.
    void SetUsuario(int pUsuarioCod);
    void DesativaUsuario();

    bool HaUsuarioAtivo() const { return fUsuario != nullptr; }
    // The active user's code. With nobody logged in there is no right answer (0 would be
    // the supervisor), so this throws std::logic_error rather than stamp a wrong user.
    int GetUsuarioAtivo() const;
    bool IsSupervisor() const { return fUsuario && fUsuario->Codigo() == 0; }
    // The active user itself, or null.
    const TUsuario* Usuario() const { return fUsuario.get(); }

private:
    TCmdUsuario() = default;

    std::unique_ptr<TUsuario> fUsuario;
};
