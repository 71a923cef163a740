/*
 * Runs a credential server that handles one connection at a time. Rodar waits on the listening
 * socket and passes each accepted connection to Atender, which runs until that connection ends.
 * Atender splits the bytes into lines, records each line under fTrava and answers it through
 * Responder. Both waits poll in 20 ms slices, so setting fParar in the destructor ends them; the
 * thread is then joined before any member is destroyed.
 */
#pragma once

#include "EscutaLoopback.h"
#include "db/TCrypt.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArrayList>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

// A credential server on loopback, on its own thread with blocking sockets, so that it
// answers while the client blocks the test's thread. For each command it sends two
// lines: "OK" and the user name for PEGA_USUARIOBD, the password and "OK" for
// PEGA_SENHABD.
class ServidorCredenciais {
public:
    enum class Modo { Responde, UsuarioVazio, Mudo };

    explicit ServidorCredenciais(Modo pModo, QByteArray pFimLinha = "\r\n", QString pUsuario = Usuario,
                                 QString pSenha = Senha)
        : fModo(pModo), fFimLinha(std::move(pFimLinha)), fUsuario(std::move(pUsuario)), fSenha(std::move(pSenha)) {
        // Started in the body, after every member the thread reads has been built.
        fThread = std::thread([this] { Rodar(); });
    }

    ~ServidorCredenciais() {
        fParar = true;
        // The join comes before member destruction, so fEscuta is still open for as long as the
        // thread can poll it.
        fThread.join();
    }

    int Porta() const { return fEscuta.Porta(); }
    int Conexoes() const { return fConexoes; }
    // Each line received, with its line end.
    QByteArrayList Linhas() const {
        std::lock_guard lTrava(fTrava);
        return fLinhas;
    }

    // The defaults are whatever TCrypt::Encrypt makes of these built-in credentials; they are sent
    // exactly as they come out.
    static inline const QString Usuario = TCrypt::Encrypt(QStringLiteral("SYSDBA"));
    static inline const QString Senha = TCrypt::Encrypt(QStringLiteral("masterkey"));

private:
    // Waits until fd is readable; false when the server is stopping.
    bool Esperar(int pFd) {
        pollfd lPoll{pFd, POLLIN, 0};
        while (!fParar) {
            if (::poll(&lPoll, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Enviar(int pFd, const QByteArray& pLinha1, const QByteArray& pLinha2) {
        // With the default line end, "OK" and "X" go out as "OK\r\nX\r\n".
        const QByteArray lDados = pLinha1 + fFimLinha + pLinha2 + fFimLinha;
        ::send(pFd, lDados.constData(), size_t(lDados.size()), MSG_NOSIGNAL);
    }

    void Responder(int pFd, const QByteArray& pComando) {
        if (fModo == Modo::Mudo)
            return;
        // Mudo reads and records but never answers. UsuarioVazio sends "OK" and then an empty
        // line. Any command other than the two known ones gets two "ERRO" lines.
        if (pComando == "PEGA_USUARIOBD")
            Enviar(pFd, "OK", fModo == Modo::UsuarioVazio ? QByteArray() : fUsuario.toLatin1());
        else if (pComando == "PEGA_SENHABD")
            Enviar(pFd, fSenha.toLatin1(), "OK");
        else
            Enviar(pFd, "ERRO", "ERRO");
    }

    void Atender(int pFd) {
        QByteArray lBuffer;
        char lBloco[512];
        while (Esperar(pFd)) {
            const ssize_t lLidos = ::recv(pFd, lBloco, sizeof(lBloco), 0);
            // Zero means the client closed the connection. Rodar then closes the socket and waits
            // for the next client.
            if (lLidos <= 0)
                return;
            lBuffer.append(lBloco, lLidos);
            qsizetype lFim;
            // Reads may split a command or carry several. Bytes pile up in lBuffer, and each
            // complete line up to '\n' is cut off and recorded with its line end. It is answered
            // trimmed, so "PEGA_SENHABD\r\n" matches.
            while ((lFim = lBuffer.indexOf('\n')) >= 0) {
                const QByteArray lLinha = lBuffer.left(lFim + 1);
                lBuffer.remove(0, lFim + 1);
                {
                    std::lock_guard lTrava(fTrava);
                    fLinhas.append(lLinha);
                }
                Responder(pFd, lLinha.trimmed());
            }
        }
    }

    void Rodar() {
        while (Esperar(fEscuta.Fd())) {
            const int lConexao = ::accept(fEscuta.Fd(), nullptr, nullptr);
            if (lConexao < 0)
                continue;
            // Counted at accept time, before any line is read.
            ++fConexoes;
            Atender(lConexao);
            ::close(lConexao);
        }
    }

    Modo fModo;
    QByteArray fFimLinha;
    QString fUsuario;
    QString fSenha;
    EscutaLoopback fEscuta;
    std::atomic<bool> fParar{false};
    std::atomic<int> fConexoes{0};
    // Declared mutable so that the const Linhas can lock it while the server thread appends.
    mutable std::mutex fTrava;
    QByteArrayList fLinhas;
    std::thread fThread;
};
