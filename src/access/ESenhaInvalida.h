#pragma once

#include <QString>
#include <stdexcept>

// A login refused: wrong password, or a user code the hotel database does not know. Both
// give the same text on purpose, so that the login window does not tell which codes exist.
class ESenhaInvalida : public std::runtime_error {
public:
    ESenhaInvalida() : std::runtime_error(QStringLiteral("Senha inválida.").toStdString()) {}
    QString Mensagem() const { return QString::fromUtf8(what()); }
};
