/*
 * Sends mail through libcurl's SMTP support. NovaSessao builds an easy handle from the public
 * fields and the shared trust file. Conectar runs it in connect-only mode and keeps it; Enviar
 * builds a fresh handle with MIME body, header list and recipient list and runs it once. Executar
 * performs a handle and stores libcurl's error text in fErro for UltimoErro.
 */
#include "output/TClienteSMTP.h"

#include "output/TMensagemEmail.h"
#include "output/TMimeCurl.h"

#include <QMutex>
#include <QSysInfo>
#include <QUrl>
#include <mutex>

namespace {
// Shared by every client and read from any thread, hence the mutex around both accessors.
QMutex gTravaCA;
QString gArquivoCA;

void IniciarCurl() {
    static std::once_flag uma;
    // call_once makes every client's constructor share a single curl_global_init call.
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The name we greet the server with; libcurl says "localhost" when there is none.
QString NomeEhlo() {
    const QString nome = QSysInfo::machineHostName();
    // One character outside ASCII letters, digits, dot and hyphen discards the whole name, leaving
    // libcurl's default.
    for (QChar c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != '.' && c != '-')
            return {};
    return nome;
}

// libcurl asks about once a second, also while it waits for the server.
int Interromper(void* pFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return from libcurl's progress callback aborts the transfer as failed.
    return static_cast<const std::atomic<bool>*>(pFlag)->load() ? 1 : 0;
}

TCurlLista Lista(const QList<QByteArray>& pItens) {
    curl_slist* lista = nullptr;
    for (const QByteArray& item : pItens) {
        curl_slist* nova = curl_slist_append(lista, item.constData());
        // When an append fails the list built so far is freed and an empty holder returned, which
        // Enviar treats as failure.
        if (!nova) {
            curl_slist_free_all(lista);
            return {};
        }
        lista = nova;
    }
    return TCurlLista(lista);
}
} // namespace

TClienteSMTP::TClienteSMTP() { IniciarCurl(); }

TClienteSMTP::~TClienteSMTP() = default;

void TClienteSMTP::SetArquivoCA(const QString& pArquivo) {
    QMutexLocker lock(&gTravaCA);
    gArquivoCA = pArquivo;
}

QString TClienteSMTP::ArquivoCA() {
    QMutexLocker lock(&gTravaCA);
    return gArquivoCA;
}

TCurl TClienteSMTP::NovaSessao() {
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(host.trimmed());
    url.setPort(port);
    // libcurl takes the URL path as the name sent in EHLO.
    url.setPath('/' + NomeEhlo());
    if (host.trimmed().isEmpty() || !url.isValid()) {
        fErro = QStringLiteral("invalid server: %1").arg(host);
        return {};
    }
    TCurl curl(curl_easy_init());
    if (!curl)
        return {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout));
    // libcurl has no per-read limit: a stalled server is one that sends nothing for that long.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounded up to whole seconds: 50000 ms gives 50 and 1 ms gives 1, so a positive limit never
    // becomes 0.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long((readTimeout + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(tempoTotal));
    if (interromper) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Interromper);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(interromper));
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(exigirTLS ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Peer and host checks stay on even when exigirTLS is false; they apply whenever TLS is in
    // use.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = ArquivoCA().toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData()); // libcurl copies the text
    if (autenticar) {
        curl_easy_setopt(c, CURLOPT_USERNAME, username.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.toUtf8().constData());
    }
    return curl;
}

bool TClienteSMTP::Executar(CURL* pCurl) {
    char erro[CURL_ERROR_SIZE] = {};
    // The buffer lives on this stack frame only, so the option is cleared right after perform.
    curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, erro);
    const CURLcode r = curl_easy_perform(pCurl);
    curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, nullptr);
    // libcurl's detailed message when it wrote one, else the generic text for the result code.
    fErro = r == CURLE_OK ? QString() : QString::fromLocal8Bit(*erro ? erro : curl_easy_strerror(r));
    return r == CURLE_OK;
}

bool TClienteSMTP::Conectar() {
    // Any open session is dropped first, so a failed attempt leaves Connected false.
    Desconectar();
    TCurl curl = NovaSessao();
    if (!curl)
        return false;
    // Stops after the greeting, STARTTLS and AUTH: the login is tested, nothing is sent.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    if (!Executar(curl.get()))
        return false;
    // The handle is kept only after the handshake succeeded.
    fSessao = std::move(curl);
    return true;
}

void TClienteSMTP::Desconectar() { fSessao.reset(); }

bool TClienteSMTP::Enviar(const TMensagemEmail& pMensagem) {
    // Addresses are checked before any connection is made.
    if (!pMensagem.EnderecosSeguros()) {
        fErro = QStringLiteral("unsafe or empty address");
        return false;
    }
    TCurl curl = NovaSessao();
    if (!curl)
        return false;
    TCurlMime mime = TMimeCurl::Montar(curl.get(), pMensagem);
    TCurlLista cabecalhos = Lista(pMensagem.Cabecalhos());
    QList<QByteArray> envelope;
    // Envelope addresses are wrapped in angle brackets, the form MAIL FROM and RCPT TO use.
    for (const QString& e : pMensagem.Envelope())
        envelope << '<' + e.toLatin1() + '>';
    TCurlLista destinos = Lista(envelope);
    // If the MIME tree or either list could not be built, nothing is sent.
    if (!mime || !cabecalhos || !destinos)
        return false;
    const QByteArray de = '<' + pMensagem.de.email.trimmed().toLatin1() + '>';
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    // No connection outlives the message: the session ends with QUIT.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    const bool ok = Executar(c);
    curl.reset(); // the handle refers to the lists and the MIME tree: it goes first
    return ok;
}
