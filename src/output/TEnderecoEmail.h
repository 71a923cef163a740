#pragma once

#include <QString>

// A mailbox: the name people see and the address the server delivers to.
struct TEnderecoEmail {
    QString nome;
    QString email;
};
