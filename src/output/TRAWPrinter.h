#pragma once

#include "output/TFalhaImpressora.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

// Sends bytes straight to a printer queue, without any page layout: a receipt printer
// gets the characters and its own control codes exactly as written. The printer name is a
// CUPS queue. A job moves through levels: 0 nothing open, 1 printer open, 2 document
// started, 3 page started (writes allowed). Every step reports whether it reached its
// goal and none raises: a printer that is missing only shows as the level not advancing.
// One object may run several jobs one after the other.
//
// Every wait on the print server is bounded (TempoLimite): a server that refuses the
// connection, or accepts it and never answers, makes the step fail within that time
// instead of freezing the desk. The steps may run on a thread of their own; Cancelar,
// from any thread, makes the step under way fail at once.
class TRAWPrinter {
public:
    TRAWPrinter() = default;
    // A job still open is aborted.
    ~TRAWPrinter();
    TRAWPrinter(const TRAWPrinter&) = delete;
    TRAWPrinter& operator=(const TRAWPrinter&) = delete;

    QString DocumentTitle() const { return fDocumentTitle; }
    void SetDocumentTitle(const QString& v) { fDocumentTitle = v; }
    QString PrinterName() const { return fPrinterName; }
    void SetPrinterName(const QString& v) { fPrinterName = v; }
    int Level() const { return fLevel; }

    // The CUPS default destination: leading blanks and anything from a first comma on are
    // dropped. True when a name was found.
    bool SetToDefaultPrinter();
    bool BeginDoc();
    bool EndDoc();
    bool Abort();

    unsigned Write(const char* pBuffer, unsigned pCount);
    // The text in Windows-1252, the receipt printers' character set; characters it lacks
    // are replaced.
    bool WriteStr(const QString& pTexto);
    // Line feed before carriage return, as the receipt printers expect.
    bool WriteLn(const QString& pLinha);
    bool NextPage();
    bool CR();
    bool LF();

    // Whether the last job that ended reached the queue whole: its page was started, every
    // write was taken and the document was handed over. Callers that must tell the user
    // about a lost printout look here, since the steps themselves stay silent.
    bool Enviado() const { return fEnviado; }

    // Why the last step that failed did not reach its goal, and the server's own words
    // when it gave any.
    TFalhaImpressora Falha() const { return fFalha; }
    QString Detalhe() const { return fDetalhe; }

    // Any thread: the step under way and every later one fail as cancelled; Abort still
    // takes the open job out of the queue.
    void Cancelar() { fCancelado = true; }

    // How long any one step may wait for the print server, in milliseconds.
    static int TempoLimite();
    static void SetTempoLimite(int pMs);

private:
    bool Conectar();
    bool Abrir();
    bool Localizar(const char* pTipo);
    // Sends a request (freed here) on the open connection; the answer, or nullptr when
    // none came in time. The caller frees the answer.
    ipp_t* Pedir(ipp_t* pPedido, const QByteArray& pRecurso);
    ipp_t* NovoPedido(int pOperacao) const;
    bool Aceito(ipp_t* pResposta);
    void FalhouConexao();
    void IniciarPrazo();
    static int Continuar(http_t* pHttp, void* pImpressora);
    bool IniciarDocumento();
    bool IniciarPagina();
    bool TerminarPagina();
    bool TerminarDocumento();
    void Fechar();
    void CancelarTrabalho();

    QString fDocumentTitle;
    QString fPrinterName;
    http_t* fPrinterHandle = nullptr;
    int fLevel = 0;
    QByteArray fFila;    // the queue name as opened
    QByteArray fUri;     // the queue's address on the server
    QByteArray fRecurso; // its path there
    int fTrabalho = 0;   // CUPS job id while the document is open
    bool fPaginaEnviada = false;
    bool fFalhouEscrita = false;
    bool fEnviado = false;
    // The server did not answer in time: nothing more is asked of it on this connection.
    bool fMudo = false;
    bool fAbortando = false;
    TFalhaImpressora fFalha = TFalhaImpressora::Nenhuma;
    QString fDetalhe;
    std::atomic<bool> fCancelado{false};
    std::chrono::steady_clock::time_point fPrazo;
};
