#pragma once

#include <memory>

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QTcpSocket;

// Client of the credential service: a two-command line protocol over TCP that hands out
// the database user name and password, both in the digit form of TCrypt.
//
// Every call blocks the calling thread: a connect waits up to TempoConexaoMs, each line
// read up to TempoLeituraMs. Lines go out ending in CR LF; a line read ends at LF, with
// an optional CR before it. A read that times out, meets a closed connection or a line
// longer than LinhaMaxima raises std::runtime_error.
class TTCPKvex : public QObject {
    Q_OBJECT

public:
    static constexpr int PortaPadrao = 6022;
    static constexpr int TempoConexaoMs = 2000;
    static constexpr int TempoLeituraMs = 2000;
    static constexpr int Tentativas = 3;
    static constexpr int PausaMs = 1000;
    // The longest line the service may send: its answers are a few hundred digits. A longer
    // line (a service gone wrong, or not the credential service at all) fails the attempt
    // instead of being buffered without end.
    static constexpr qint64 LinhaMaxima = 4096;

    explicit TTCPKvex(QObject* pOwner = nullptr);
    ~TTCPKvex() override; // disconnects the client

    // Disconnects when connected, then connects to pHost:pPorta; a failure is swallowed.
    // Returns whether the client is connected.
    bool ConectarCliente(const QString& pHost, int pPorta);
    void DesconectarCliente();

    // Sends pComando as one line, reads one line and discards it, reads one more and
    // returns it.
    QString EnviarComando(const QString& pComando);
    // EnviarComando("PEGA_USUARIOBD").
    QString ObterUsuarioBD();
    // Sends "PEGA_SENHABD", reads one line and returns it after reading (and discarding)
    // one more.
    QString ObterSenhaBD();

    // Asks the service at pHost:pPorta for the user name and password, in up to 3
    // attempts with a one-second pause (the event loop keeps running) after each failed
    // one. False at once, the variables untouched, when pHost is empty or pPorta <= 0.
    // Otherwise both variables are emptied first; errors are swallowed; true when a
    // password came back. The values are returned still enciphered.
    static bool ObterUsuarioESenhaBD(const QString& pHost, int pPorta, QString& pUsuario, QString& pSenha);

    // The last connection status text ("Conectado", "Desconectado"...); empty until the
    // client's state first changes.
    QString Status() const { return fStatus; }
    bool ClienteConectado() const;

    // The status text of a socket state.
    static QString TextoStatus(QAbstractSocket::SocketState pEstado);

private:
    void EnviarLinha(const QString& pLinha);
    QString LerLinha();
    [[noreturn]] void Recusar();
    static void Pausar(int pMs);

    std::unique_ptr<QTcpSocket> fTCPClient;
    QString fStatus;
};
