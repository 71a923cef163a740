#include "output/TRAWPrinter.h"

#include "output/TAnsi.h"

#include <cups/cups.h>

namespace {

// How long the scheduler may take to answer a connection attempt.
constexpr int kEsperaConexaoMs = 30000;

http_t* Conectar() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        kEsperaConexaoMs, nullptr);
}

// CUPS names a job "Untitled" itself when it gets no title; an empty name is refused.
const char* TituloOuNulo(const QByteArray& pTitulo) {
    return pTitulo.isEmpty() ? nullptr : pTitulo.constData();
}

} // namespace

TRAWPrinter::~TRAWPrinter() {
    if (fLevel > 0)
        Abort();
}

bool TRAWPrinter::SetToDefaultPrinter() {
    QString nome;
    if (cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        nome = QString::fromUtf8(destino->name);
        cupsFreeDests(1, destino);
    }
    // The same reading as a "name,driver,port" profile entry, so a name given that way
    // through the environment still selects the queue.
    qsizetype inicio = 0;
    while (inicio < nome.size() && nome.at(inicio) <= u' ')
        ++inicio;
    nome = nome.mid(inicio);
    const qsizetype virgula = nome.indexOf(u',');
    if (virgula >= 0)
        nome.truncate(virgula);
    fPrinterName = nome;
    return !fPrinterName.isEmpty();
}

bool TRAWPrinter::BeginDoc() {
    if (fLevel == 0) {
        fEnviado = false;
        if (fPrinterName.isEmpty())
            SetToDefaultPrinter();
        if (!fPrinterName.isEmpty() && Abrir())
            fLevel = 1;
    }
    if (fLevel == 1 && IniciarDocumento())
        fLevel = 2;
    if (fLevel == 2 && IniciarPagina())
        fLevel = 3;
    return fLevel == 3;
}

bool TRAWPrinter::EndDoc() {
    if (fLevel == 3 && TerminarPagina())
        fLevel = 2;
    if (fLevel == 2 && TerminarDocumento())
        fLevel = 1;
    if (fLevel == 1) {
        Fechar();
        fLevel = 0;
    }
    return fLevel == 0;
}

bool TRAWPrinter::Abort() {
    if (fLevel > 1) {
        CancelarTrabalho();
        fEnviado = false;
        fLevel = 1;
    }
    if (fLevel == 1) {
        Fechar();
        fLevel = 0;
    }
    return fLevel == 0;
}

unsigned TRAWPrinter::Write(const char* pBuffer, unsigned pCount) {
    if (fLevel != 3 || pCount == 0)
        return 0;
    if (cupsWriteRequestData(fPrinterHandle, pBuffer, pCount) != HTTP_STATUS_CONTINUE) {
        fFalhouEscrita = true;
        return 0;
    }
    return pCount;
}

bool TRAWPrinter::WriteStr(const QString& pTexto) {
    const QByteArray bytes = TAnsi::Codificar(pTexto);
    return Write(bytes.constData(), unsigned(bytes.size())) == unsigned(bytes.size());
}

bool TRAWPrinter::WriteLn(const QString& pLinha) {
    return WriteStr(pLinha + QChar(10) + QChar(13));
}

bool TRAWPrinter::NextPage() { return WriteStr(QString(QChar(12))); }

bool TRAWPrinter::CR() { return WriteStr(QString(QChar(13))); }

bool TRAWPrinter::LF() { return WriteStr(QString(QChar(10))); }

// Opening a queue that does not exist must fail here, as it does on the desk computers,
// rather than later when the job is created.
bool TRAWPrinter::Abrir() {
    fPrinterHandle = Conectar();
    if (!fPrinterHandle)
        return false;
    fFila = fPrinterName.toUtf8();
    cups_dest_t* destino = cupsGetNamedDest(fPrinterHandle, fFila.constData(), nullptr);
    if (!destino) {
        Fechar();
        return false;
    }
    cupsFreeDests(1, destino);
    return true;
}

bool TRAWPrinter::IniciarDocumento() {
    const QByteArray titulo = fDocumentTitle.toUtf8();
    fTrabalho = cupsCreateJob(fPrinterHandle, fFila.constData(), TituloOuNulo(titulo), 0, nullptr);
    fPaginaEnviada = false;
    fFalhouEscrita = false;
    return fTrabalho > 0;
}

bool TRAWPrinter::IniciarPagina() {
    const QByteArray titulo = fDocumentTitle.toUtf8();
    return cupsStartDocument(fPrinterHandle, fFila.constData(), fTrabalho, TituloOuNulo(titulo),
                             CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
}

bool TRAWPrinter::TerminarPagina() {
    if (cupsFinishDocument(fPrinterHandle, fFila.constData()) != IPP_STATUS_OK)
        return false;
    fPaginaEnviada = true;
    return true;
}

bool TRAWPrinter::TerminarDocumento() {
    // A job whose document never arrived would wait in the queue for it: take it out.
    if (!fPaginaEnviada)
        cupsCancelJob2(fPrinterHandle, fFila.constData(), fTrabalho, 0);
    fEnviado = fPaginaEnviada && !fFalhouEscrita;
    fTrabalho = 0;
    return true;
}

void TRAWPrinter::CancelarTrabalho() {
    // While the document is being sent the connection is inside that request: cut it, so
    // the scheduler drops the partial document, and cancel the job over a fresh one.
    if (fLevel == 3) {
        Fechar();
        fPrinterHandle = Conectar();
    }
    if (fPrinterHandle && fTrabalho > 0)
        cupsCancelJob2(fPrinterHandle, fFila.constData(), fTrabalho, 0);
    fTrabalho = 0;
}

void TRAWPrinter::Fechar() {
    if (fPrinterHandle)
        httpClose(fPrinterHandle);
    fPrinterHandle = nullptr;
}
