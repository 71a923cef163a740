#pragma once

#include <stdexcept>
#include <string>

#include <QString>

// The program's conversion error: a text that should hold a number (or another converted
// value) does not. Like every error no command catches, it reaches the default error
// handler, which shows its message and lets the program go on.
class EConversao : public std::runtime_error {
public:
    explicit EConversao(const QString& pMensagem) : std::runtime_error(pMensagem.toStdString()) {}
    explicit EConversao(const std::string& pMensagem) : std::runtime_error(pMensagem) {}
    explicit EConversao(const char* pMensagem) : std::runtime_error(pMensagem) {}

    QString Mensagem() const { return QString::fromUtf8(what()); }
};
