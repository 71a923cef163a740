#pragma once

// What the lookup window asks of the command behind it: registering a new item from inside
// the lookup, so that the user who does not find an item can create it and pick it at once.
class TComando {
public:
    virtual ~TComando() = default;

    // Opens the registration of a new item; true when the list behind the lookup changed
    // and must be read again.
    virtual bool Cadastrar() = 0;
};
