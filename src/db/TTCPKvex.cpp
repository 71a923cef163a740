/*
 * Runs a blocking line protocol over a QTcpSocket. ConectarCliente opens the link, EnviarLinha
 * writes one CR LF line, and LerLinha waits for one line against a single deadline and bounds its
 * length. EnviarComando and ObterSenhaBD each pair a command with two answer lines. The
 * stateChanged connection keeps fStatus in step with the socket. ObterUsuarioESenhaBD drives a
 * fresh client through up to Tentativas attempts, swallowing the std::runtime_error that any step
 * below raises.
 */
#include "db/TTCPKvex.h"

#include <stdexcept>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

TTCPKvex::TTCPKvex(QObject* pOwner) : QObject(pOwner), fTCPClient(std::make_unique<QTcpSocket>()) {
    // The socket takes no more than one line and its end from the network before it is read.
    fTCPClient->setReadBufferSize(LinhaMaxima + 2);
    connect(fTCPClient.get(), &QAbstractSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState pEstado) { fStatus = TextoStatus(pEstado); });
}

TTCPKvex::~TTCPKvex() {
    DesconectarCliente();
    // Disconnected before abort so the state change it causes does not run the lambda on an object
    // being destroyed.
    disconnect(fTCPClient.get(), nullptr, this, nullptr);
    fTCPClient->abort();
}

QString TTCPKvex::TextoStatus(QAbstractSocket::SocketState pEstado) {
    switch (pEstado) {
    case QAbstractSocket::HostLookupState:
        return QStringLiteral("Resolvendo...");
    case QAbstractSocket::ConnectingState:
        return QStringLiteral("Conectando...");
    case QAbstractSocket::ConnectedState:
        return QStringLiteral("Conectado");
    case QAbstractSocket::ClosingState:
        return QStringLiteral("Desconectando...");
    case QAbstractSocket::UnconnectedState:
        return QStringLiteral("Desconectado");
    default:
        return QStringLiteral("Status não previsto");
    }
}

bool TTCPKvex::ClienteConectado() const {
    return fTCPClient->state() == QAbstractSocket::ConnectedState;
}

bool TTCPKvex::ConectarCliente(const QString& pHost, int pPorta) {
    if (ClienteConectado())
        DesconectarCliente();
    // For example, a socket still in HostLookupState or ConnectingState from an earlier attempt.
    if (fTCPClient->state() != QAbstractSocket::UnconnectedState)
        fTCPClient->abort(); // a connection that broke half-way
    // Only ports 1 to 65535 are tried; 70000 returns false without connecting.
    if (pPorta <= 0 || pPorta > 0xFFFF)
        return false;
    fTCPClient->connectToHost(pHost, quint16(pPorta));
    // Aborting on timeout leaves the socket unconnected, so the result below is false.
    if (!fTCPClient->waitForConnected(TempoConexaoMs))
        fTCPClient->abort();
    return ClienteConectado();
}

void TTCPKvex::DesconectarCliente() {
    if (!ClienteConectado())
        return;
    fTCPClient->disconnectFromHost();
    // disconnectFromHost can already reach UnconnectedState when nothing is left to write, and
    // then there is nothing to wait for.
    if (fTCPClient->state() != QAbstractSocket::UnconnectedState &&
        !fTCPClient->waitForDisconnected(TempoLeituraMs))
        fTCPClient->abort();
}

void TTCPKvex::EnviarLinha(const QString& pLinha) {
    if (!ClienteConectado())
        throw std::runtime_error("Não conectado");
    fTCPClient->write(pLinha.toLatin1() + "\r\n");
    // A failed wait counts as success when nothing is left to send.
    if (!fTCPClient->waitForBytesWritten(TempoLeituraMs) && fTCPClient->bytesToWrite() > 0)
        throw std::runtime_error("Falha ao enviar: " + fTCPClient->errorString().toStdString());
}

QString TTCPKvex::LerLinha() {
    // One deadline covers the whole line, so several partial arrivals cannot each take the full
    // 2000 ms.
    const QDeadlineTimer lPrazo(TempoLeituraMs);
    while (!fTCPClient->canReadLine()) {
        // With the buffer capped at LinhaMaxima + 2, a line this long can never complete: 4097
        // bytes with no LF are refused at once rather than waited on.
        if (fTCPClient->bytesAvailable() > LinhaMaxima)
            Recusar();
        if (fTCPClient->state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error("Conexão encerrada");
        // The line is checked once more because data may have arrived during the last wait.
        if (lPrazo.hasExpired() || !fTCPClient->waitForReadyRead(int(lPrazo.remainingTime()))) {
            if (fTCPClient->canReadLine())
                break;
            throw std::runtime_error(lPrazo.hasExpired() ? "Tempo de leitura esgotado"
                                                         : fTCPClient->errorString().toStdString());
        }
    }
    QByteArray lLinha = fTCPClient->readLine();
    // A line plus CR LF fits in LinhaMaxima + 2 bytes; anything longer is refused.
    if (lLinha.size() > LinhaMaxima + 2)
        Recusar();
    // "abc\r\n" and "abc\n" both give "abc"; a CR alone never ends a line.
    if (lLinha.endsWith('\n'))
        lLinha.chop(1);
    if (lLinha.endsWith('\r'))
        lLinha.chop(1);
    return QString::fromLatin1(lLinha);
}

// A peer that sends more than a line's worth is dropped at once, unread.
void TTCPKvex::Recusar() {
    // Abort drops whatever is still unread, so the peer's surplus is never parsed.
    fTCPClient->abort();
    throw std::runtime_error("Linha longa demais");
}

QString TTCPKvex::EnviarComando(const QString& pComando) {
    EnviarLinha(pComando);
    // The first answer line is discarded and the second is the value.
    LerLinha();
    return LerLinha();
}

QString TTCPKvex::ObterUsuarioBD() {
    return EnviarComando(QStringLiteral("PEGA_USUARIOBD"));
}

QString TTCPKvex::ObterSenhaBD() {
    EnviarLinha(QStringLiteral("PEGA_SENHABD"));
    // Here the value comes first and the second line is the one discarded.
    const QString lSenha = LerLinha();
    LerLinha();
    return lSenha;
}

void TTCPKvex::Pausar(int pMs) {
    // Without a QCoreApplication there is no event loop to run, so the thread just sleeps.
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pMs));
        return;
    }
    QEventLoop lLaco;
    // The timer belongs to lLaco, and the local loop keeps processing events until it quits.
    QTimer::singleShot(pMs, &lLaco, &QEventLoop::quit);
    lLaco.exec();
}

bool TTCPKvex::ObterUsuarioESenhaBD(const QString& pHost, int pPorta, QString& pUsuario, QString& pSenha) {
    if (pHost.isEmpty() || pPorta <= 0)
        return false;
    pSenha.clear();
    pUsuario.clear();

    bool lResultado = false;
    TTCPKvex lCliente;
    // Stops at the first attempt that returns a password.
    for (int lTentativa = 0; lTentativa < Tentativas && !lResultado; ++lTentativa) {
        try {
            // Each attempt reconnects, dropping whatever the previous attempt left open.
            if (lCliente.ConectarCliente(pHost, pPorta)) {
                pUsuario = lCliente.ObterUsuarioBD();
                // An empty user name skips the password request, so pSenha stays empty and the
                // attempt fails.
                if (!pUsuario.isEmpty())
                    pSenha = lCliente.ObterSenhaBD();
                lResultado = !pSenha.isEmpty();
            }
        } catch (...) {
            // a failed attempt; the next one starts over
        }
        // The pause also follows the last failed attempt, so three failures take at least three
        // seconds plus their timeouts.
        if (!lResultado)
            Pausar(PausaMs);
    }
    return lResultado;
}
