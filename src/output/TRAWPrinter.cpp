#include "output/TRAWPrinter.h"

#include "output/TAnsi.h"

#include <cups/cups.h>

namespace {

// A print server answers in milliseconds; ten seconds without an answer is a server that
// is gone or hung, not a slow one.
std::atomic<int> gTempoLimiteMs{10000};

// How often a wait looks at the deadline and at a cancel.
constexpr double kFatiaEsperaS = 0.1;

bool Sucesso(ipp_status_t pStatus) { return pStatus <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Answers to Create-Job that mean "not now": the scheduler refuses jobs past its MaxJobs
// with client-error-not-possible; the others are the standard ones for a busy server.
bool FilaCheia(ipp_status_t pStatus) {
    return pStatus == IPP_STATUS_ERROR_NOT_POSSIBLE || pStatus == IPP_STATUS_ERROR_TOO_MANY_JOBS ||
           pStatus == IPP_STATUS_ERROR_BUSY || pStatus == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
           pStatus == IPP_STATUS_ERROR_TEMPORARY;
}

} // namespace

int TRAWPrinter::TempoLimite() { return gTempoLimiteMs; }

void TRAWPrinter::SetTempoLimite(int pMs) { gTempoLimiteMs = qMax(1, pMs); }

TRAWPrinter::~TRAWPrinter() {
    if (fLevel > 0)
        Abort();
}

// Called by the connection whenever a wait has lasted one slice: go on waiting only while
// the step's deadline has not passed and nobody cancelled.
int TRAWPrinter::Continuar(http_t*, void* pImpressora) {
    const auto* p = static_cast<const TRAWPrinter*>(pImpressora);
    if (p->fCancelado && !p->fAbortando)
        return 0;
    return std::chrono::steady_clock::now() < p->fPrazo ? 1 : 0;
}

void TRAWPrinter::IniciarPrazo() {
    fPrazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(gTempoLimiteMs.load());
}

bool TRAWPrinter::Conectar() {
    if (fPrinterHandle)
        return true;
    fMudo = false;
    fPrinterHandle = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  gTempoLimiteMs.load(), nullptr);
    if (!fPrinterHandle) {
        FalhouConexao();
        return false;
    }
    httpSetTimeout(fPrinterHandle, kFatiaEsperaS, &TRAWPrinter::Continuar, this);
    return true;
}

void TRAWPrinter::FalhouConexao() {
    const bool cancelado = fCancelado && !fAbortando;
    fMudo = !cancelado;
    fFalha = cancelado ? TFalhaImpressora::Cancelada : TFalhaImpressora::NaoResponde;
    fDetalhe.clear();
}

ipp_t* TRAWPrinter::NovoPedido(int pOperacao) const {
    ipp_t* pedido = ippNewRequest(ipp_op_t(pOperacao));
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, fUri.constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return pedido;
}

// libcups' own helpers (cupsGetNamedDest with a name, cupsCreateJob) open connections of
// their own that wait a minute and more on a silent server: every request goes on the
// connection whose waits are bounded here.
ipp_t* TRAWPrinter::Pedir(ipp_t* pPedido, const QByteArray& pRecurso) {
    if (fMudo || (fCancelado && !fAbortando)) {
        ippDelete(pPedido);
        FalhouConexao();
        return nullptr;
    }
    IniciarPrazo();
    ipp_t* resposta = cupsDoRequest(fPrinterHandle, pPedido, pRecurso.constData());
    if (!resposta)
        FalhouConexao();
    return resposta;
}

// Frees the answer; true when it says the request was done.
bool TRAWPrinter::Aceito(ipp_t* pResposta) {
    if (!pResposta)
        return false;
    const ipp_status_t status = ippGetStatusCode(pResposta);
    ippDelete(pResposta);
    if (Sucesso(status))
        return true;
    fFalha = status == IPP_STATUS_ERROR_NOT_FOUND ? TFalhaImpressora::NaoEncontrada
             : FilaCheia(status)                 ? TFalhaImpressora::FilaCheia
                                                 : TFalhaImpressora::Recusada;
    fDetalhe = QString::fromUtf8(cupsLastErrorString());
    return false;
}

bool TRAWPrinter::SetToDefaultPrinter() {
    QString nome;
    const bool jaAberta = fPrinterHandle != nullptr;
    if (Conectar()) {
        IniciarPrazo();
        if (cups_dest_t* destino = cupsGetNamedDest(fPrinterHandle, nullptr, nullptr)) {
            nome = QString::fromUtf8(destino->name);
            cupsFreeDests(1, destino);
        } else if (httpError(fPrinterHandle) != 0) {
            FalhouConexao();
        }
        if (!jaAberta)
            Fechar();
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
        fFalha = TFalhaImpressora::Nenhuma;
        fDetalhe.clear();
        if (fPrinterName.isEmpty() && !SetToDefaultPrinter() && fFalha == TFalhaImpressora::Nenhuma)
            fFalha = TFalhaImpressora::SemImpressora;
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
    if (fCancelado) {
        fFalhouEscrita = true;
        FalhouConexao();
        return 0;
    }
    IniciarPrazo();
    if (cupsWriteRequestData(fPrinterHandle, pBuffer, pCount) != HTTP_STATUS_CONTINUE) {
        fFalhouEscrita = true;
        FalhouConexao();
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
// rather than later when the job is created. A name may be a printer or a class.
bool TRAWPrinter::Abrir() {
    if (!Conectar())
        return false;
    fFila = fPrinterName.toUtf8();
    if (Localizar("printers"))
        return true;
    if (fFalha == TFalhaImpressora::NaoEncontrada && Localizar("classes"))
        return true;
    Fechar();
    return false;
}

bool TRAWPrinter::Localizar(const char* pTipo) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/%s/%s", pTipo,
                     fFila.constData());
    fUri = uri;
    fRecurso = QByteArray("/") + pTipo + '/' + fFila;
    ipp_t* pedido = NovoPedido(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    return Aceito(Pedir(pedido, "/"));
}

bool TRAWPrinter::IniciarDocumento() {
    fPaginaEnviada = false;
    fFalhouEscrita = false;
    fTrabalho = 0;
    ipp_t* pedido = NovoPedido(IPP_OP_CREATE_JOB);
    const QByteArray titulo = fDocumentTitle.toUtf8();
    // CUPS names a job "Untitled" itself when it gets no title; an empty name is refused.
    if (!titulo.isEmpty())
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titulo.constData());
    ipp_t* resposta = Pedir(pedido, fRecurso);
    if (resposta)
        if (ipp_attribute_t* id = ippFindAttribute(resposta, "job-id", IPP_TAG_INTEGER))
            fTrabalho = ippGetInteger(id, 0);
    return Aceito(resposta) && fTrabalho > 0;
}

bool TRAWPrinter::IniciarPagina() {
    if (fMudo || fCancelado) {
        FalhouConexao();
        return false;
    }
    ipp_t* pedido = NovoPedido(IPP_OP_SEND_DOCUMENT);
    ippAddInteger(pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", fTrabalho);
    const QByteArray titulo = fDocumentTitle.toUtf8();
    if (!titulo.isEmpty())
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, titulo.constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
    ippAddBoolean(pedido, IPP_TAG_OPERATION, "last-document", 1);
    IniciarPrazo();
    const http_status_t status = cupsSendRequest(fPrinterHandle, pedido, fRecurso.constData(), CUPS_LENGTH_VARIABLE);
    ippDelete(pedido);
    if (status != HTTP_STATUS_CONTINUE) {
        FalhouConexao();
        return false;
    }
    return true;
}

// cupsFinishDocument reports success when the answer never came: the answer itself is
// looked at here.
bool TRAWPrinter::TerminarPagina() {
    if (fMudo || fFalhouEscrita)
        return false;
    IniciarPrazo();
    ipp_t* resposta = cupsGetResponse(fPrinterHandle, fRecurso.constData());
    if (!resposta)
        FalhouConexao();
    if (!Aceito(resposta))
        return false;
    fPaginaEnviada = true;
    return true;
}

bool TRAWPrinter::TerminarDocumento() {
    // A job whose document never arrived would wait in the queue for it: take it out.
    if (!fPaginaEnviada)
        CancelarTrabalho();
    fEnviado = fPaginaEnviada && !fFalhouEscrita;
    fTrabalho = 0;
    return true;
}

void TRAWPrinter::CancelarTrabalho() {
    const TFalhaImpressora falha = fFalha;
    const QString detalhe = fDetalhe;
    fAbortando = true;
    // While the document is being sent the connection is inside that request: cut it, so
    // the scheduler drops the partial document, and cancel the job over a fresh one. A
    // server that did not answer is not asked again: the job dies with the connection.
    if (fLevel == 3 || fMudo) {
        Fechar();
        if (!fMudo)
            Conectar();
    }
    if (fPrinterHandle && !fMudo && fTrabalho > 0) {
        ipp_t* pedido = NovoPedido(IPP_OP_CANCEL_JOB);
        ippAddInteger(pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", fTrabalho);
        ippDelete(Pedir(pedido, fRecurso));
    }
    fTrabalho = 0;
    fAbortando = false;
    // The reason the job failed is what the caller must see, not the cancel's own.
    fFalha = falha;
    fDetalhe = detalhe;
}

void TRAWPrinter::Fechar() {
    if (fPrinterHandle)
        httpClose(fPrinterHandle);
    fPrinterHandle = nullptr;
}
