#pragma once

#include <firebird/Interface.h>

#include <QString>
#include <QStringList>

// An attachment to a server's service manager: what the credential search logs into to
// learn whether a user name and password are accepted before opening the database.
class TServico {
public:
    enum class TProtocolo { Local, TCP };

    TServico() = default;
    ~TServico();
    TServico(const TServico&) = delete;
    TServico& operator=(const TServico&) = delete;

    TProtocolo Protocolo() const { return fProtocolo; }
    void SetProtocolo(TProtocolo p) { fProtocolo = p; }
    QString ServerName() const { return fServidor; }
    void SetServerName(const QString& s) { fServidor = s; }
    QStringList& Params() { return fParams; }
    const QStringList& Params() const { return fParams; }
    // Seconds to wait for the server to answer the attach (0: the client's own default).
    void SetTempoConexao(int pSegundos) { fTempoConexao = pSegundos; }

    // Attaches with the user_name/password lines of Params; throws EBancoDados when refused.
    void Attach();
    void Detach();
    bool Active() const { return fHandle != nullptr; }
    // "service_mgr" locally, "host:service_mgr" over TCP.
    QString NomeServico() const;

private:
    TProtocolo fProtocolo = TProtocolo::Local;
    QString fServidor;
    QStringList fParams;
    int fTempoConexao = 15;
    Firebird::IService* fHandle = nullptr;
};
