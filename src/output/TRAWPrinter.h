#pragma once

#include <QByteArray>
#include <QString>

typedef struct _http_s http_t;

// Sends bytes straight to a printer queue, without any page layout: a receipt printer
// gets the characters and its own control codes exactly as written. The printer name is a
// CUPS queue. A job moves through levels: 0 nothing open, 1 printer open, 2 document
// started, 3 page started (writes allowed). Every step reports whether it reached its
// goal and none raises: a printer that is missing only shows as the level not advancing.
// One object may run several jobs one after the other.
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

private:
    bool Abrir();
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
    QByteArray fFila;   // the queue name as opened
    int fTrabalho = 0;  // CUPS job id while the document is open
    bool fPaginaEnviada = false;
    bool fFalhouEscrita = false;
    bool fEnviado = false;
};
