#pragma once

#include "output/TLiberaCurl.h"

#include <QString>
#include <atomic>

class TMensagemEmail;

// An SMTP client over libcurl. One message is one session: connect, STARTTLS when asked,
// log in when asked, send, QUIT. The server's certificate is always verified, against the
// system's store or the trust file set with SetArquivoCA.
class TClienteSMTP {
public:
    TClienteSMTP();
    ~TClienteSMTP();
    TClienteSMTP(const TClienteSMTP&) = delete;
    TClienteSMTP& operator=(const TClienteSMTP&) = delete;

    // Connects and logs in, and keeps the session open until Desconectar.
    bool Conectar();
    void Desconectar();
    bool Connected() const { return bool(fSessao); }
    // A session of its own for this message; false when any step fails or any recipient
    // is refused.
    bool Enviar(const TMensagemEmail& pMensagem);
    // libcurl's words for the last failure, for logs.
    QString UltimoErro() const { return fErro; }

    // Certificates to trust instead of the system's store (a private CA, a test server).
    static void SetArquivoCA(const QString& pArquivo);
    static QString ArquivoCA();

    QString host;
    QString username;
    QString password;
    int port = 25;
    bool autenticar = false; // log in with username/password
    bool exigirTLS = false;  // STARTTLS, and give up when the server does not offer it
    int connectTimeout = 50000; // milliseconds
    int readTimeout = 50000;    // milliseconds without a byte from the server
    // The whole session, however slowly the server trickles its bytes, in milliseconds.
    int tempoTotal = 120000;
    // When set, a session under way ends (failed) within about a second of the flag going
    // true, from any thread: the program ending does not wait for a slow server.
    const std::atomic<bool>* interromper = nullptr;

private:
    TCurl NovaSessao();
    bool Executar(CURL* pCurl);

    TCurl fSessao;
    QString fErro;
};
