#pragma once

#include <QString>
#include <stdexcept>

// Picture bytes that no decoder the program knows (JPEG, PNG, bitmap) accepts.
class EImagemInvalida : public std::runtime_error {
public:
    explicit EImagemInvalida(const QString& pMensagem) : std::runtime_error(pMensagem.toStdString()) {}
    QString Mensagem() const { return QString::fromUtf8(what()); }
};
