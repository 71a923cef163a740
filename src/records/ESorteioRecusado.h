#pragma once

#include <QString>
#include <stdexcept>

// A draw operation refused for a reason the desk must read (the draw changed since it was
// shown, another computer holds it, the draw's record cannot be kept). The text is the
// program's own message, ready to be shown as it is.
class ESorteioRecusado : public std::runtime_error {
public:
    explicit ESorteioRecusado(const QString& pMensagem) : std::runtime_error(pMensagem.toStdString()) {}

    QString Mensagem() const { return QString::fromUtf8(what()); }
};

// The draw (or the run lock) is held by another computer, or it changed since it was
// shown: trying again later, or after reloading, may succeed.
class ESorteioOcupado : public ESorteioRecusado {
public:
    using ESorteioRecusado::ESorteioRecusado;
};
