/*
 * Queues winner notices and sends them one at a time, each on a thread of its own. Proximo takes
 * the next notice from fFila and prepares a TTentativa on the calling thread: the settings, the
 * SMTP account and the message are read in a transaction of their own. It records the attempt as
 * started and starts a QThread that runs only the SMTP session. The thread's finished signal comes
 * back through the event loop, where Terminar writes the result and Proximo moves on. fEmCurso,
 * fAtual and fHilo describe the send under way and are set and cleared together; EnviarAgora does
 * a whole attempt on the calling thread without the queue.
 */
#include "commands/TEnvioAvisos.h"

#include "commands/TAvisosPendentes.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TTransacao.h"
#include "output/TClienteSMTP.h"
#include "output/TEmail.h"
#include "output/TMensagemEmail.h"
#include "records/TConfigSorteio.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <exception>

namespace {
// The first instance made is the one Instancia returns; a later one does not replace it, and only
// the registered one clears it on destruction.
TEnvioAvisos* gInstancia = nullptr;
constexpr int kEsperaAoEncerrar = 2000; // milliseconds

QString Mensagem(const std::exception& e) { return QString::fromUtf8(e.what()); }
} // namespace

// One attempt: the client and the message are copies made on the calling thread, so the
// sending thread touches nothing that anyone else uses.
struct TEnvioAvisos::TTentativa {
    int sorteio = 0;
    TClienteSMTP cliente;
    TMensagemEmail mensagem;
    bool enviado = false;
    QString erro;
    bool concluida = false;
    // Atomic because the destructor sets it on the main thread while Executar runs on the sending
    // thread; the client reads it through the pointer set in the constructor.
    std::atomic<bool> interromper{false};

    TTentativa() { cliente.interromper = &interromper; }
    bool Preparar(const TAvisoSorteio& pAviso);
    void Executar() {
        enviado = cliente.Enviar(mensagem);
        if (enviado)
            erro.clear();
        else
            erro = interromper ? QStringLiteral("envio interrompido pelo encerramento do programa") : cliente.UltimoErro();
    }
};

// The addressee is read now, not when the draw ran: a notice that failed because of a
// wrong address goes to the corrected one.
bool TEnvioAvisos::TTentativa::Preparar(const TAvisoSorteio& pAviso) {
    sorteio = pAviso.sorteio;
    try {
        const TConfigSorteio& config = TConfigSorteio::GetInstance();
        if (config.nomeResponsavel().isEmpty() || config.emailResponsavel().isEmpty()) {
            erro = QStringLiteral("não há responsável pelo sorteio configurado");
            return false;
        }
        TTransacaoPropria t(Dm().GetTransaction());
        {
            // The inner block gives the borrowed query back before the commit.
            TQueryEmprestada q(Dm().GetQuery(t.get()));
            TEmail email(q.get());
            email.CarregarSMTPHotel();
            email.MontarMensagem(pAviso.assunto, config.nomeResponsavel(), config.emailResponsavel(), pAviso.corpo);
            // The connection settings are copied field by field, which leaves cliente.interromper
            // as the constructor set it.
            const TClienteSMTP& c = email.Cliente();
            cliente.host = c.host;
            cliente.username = c.username;
            cliente.password = c.password;
            cliente.port = c.port;
            cliente.autenticar = c.autenticar;
            cliente.exigirTLS = c.exigirTLS;
            cliente.connectTimeout = c.connectTimeout;
            cliente.readTimeout = c.readTimeout;
            cliente.tempoTotal = c.tempoTotal;
            mensagem = email.Mensagem();
        }
        t->Commit();
        return true;
    } catch (const std::exception& e) {
        erro = Mensagem(e);
        return false;
    }
}

TEnvioAvisos::TEnvioAvisos() {
    if (!gInstancia)
        gInstancia = this;
}

TEnvioAvisos::~TEnvioAvisos() {
    if (gInstancia == this)
        gInstancia = nullptr;
    // No thread means no send was started, or the last one was already cleaned up by the finished
    // handler.
    if (!fHilo)
        return;
    // The program is ending (perhaps a system shutdown): a send under way gets a moment to
    // finish, then it is interrupted and its notice stays pending for a later run.
    if (!fHilo->wait(QDeadlineTimer(kEsperaAoEncerrar)) && fAtual)
        fAtual->interromper = true;
    fHilo->wait();
    // The event loop is gone: the result is written here, or the notice would be tried
    // again although it went.
    if (fAtual && !fAtual->concluida) {
        fAtual->concluida = true;
        Terminar(fAtual->sorteio, fAtual->enviado, fAtual->erro);
    }
}

TEnvioAvisos* TEnvioAvisos::Instancia() { return gInstancia; }

// A notice is known by its draw number: one being sent or queued counts as queued, so a draw never
// has two sends at once.
bool TEnvioAvisos::NaFila(int pSorteio) const {
    if (fEmCurso == pSorteio)
        return true;
    for (const TAvisoSorteio& a : fFila)
        if (a.sorteio == pSorteio)
            return true;
    return false;
}

void TEnvioAvisos::Enviar(const TAvisoSorteio& pAviso) {
    // Recebido is emitted even when the notice is then dropped as a duplicate.
    emit Recebido(pAviso);
    if (NaFila(pAviso.sorteio))
        return;
    fFila << pAviso;
    Proximo();
}

void TEnvioAvisos::EnviarPendentes() {
    for (const TAvisoSorteio& a : TAvisosPendentes::AEnviar())
        if (!NaFila(a.sorteio))
            fFila << a;
    Proximo();
}

void TEnvioAvisos::Proximo() {
    // An attempt that cannot be prepared is finished at once and the loop takes the next; a
    // started thread makes fEmCurso non-zero and ends the loop.
    while (fEmCurso == 0 && !fFila.isEmpty()) {
        const TAvisoSorteio aviso = fFila.takeFirst();
        // Shared because the thread's lambda, the finished handler and fAtual all hold it: the
        // attempt lives until the last of them lets go.
        auto tentativa = std::make_shared<TTentativa>();
        const bool pronta = tentativa->Preparar(aviso);
        try {
            // Every attempt is marked as started, prepared or not; a failure here is only logged.
            TAvisosPendentes::IniciarTentativa(aviso.sorteio);
        } catch (const std::exception& e) {
            qWarning("aviso do sorteio %d: %s", aviso.sorteio, e.what());
        }
        if (!pronta) {
            Terminar(aviso.sorteio, false, tentativa->erro);
            continue;
        }
        fEmCurso = aviso.sorteio;
        fAtual = tentativa;
        fHilo.reset(QThread::create([tentativa] { tentativa->Executar(); }));
        // With this as the context object, the handler runs on this object's thread through the
        // event loop, not on the sending thread.
        connect(fHilo.get(), &QThread::finished, this, [this, tentativa] {
            if (tentativa->concluida)
                return;
            tentativa->concluida = true;
            // Waits until the thread has fully returned before reset deletes the QThread.
            fHilo->wait();
            fHilo.reset();
            fAtual.reset();
            fEmCurso = 0;
            Terminar(tentativa->sorteio, tentativa->enviado, tentativa->erro);
            Proximo();
        });
        fHilo->start();
    }
}

// Called from the event loop: nothing may escape from here.
void TEnvioAvisos::Terminar(int pSorteio, bool pEnviado, const QString& pErro) {
    // A failure to write the record is only logged; Concluido is emitted either way.
    try {
        if (pEnviado)
            TAvisosPendentes::Enviado(pSorteio);
        else
            TAvisosPendentes::Falhou(pSorteio, pErro);
    } catch (const std::exception& e) {
        qWarning("aviso do sorteio %d: %s", pSorteio, e.what());
    }
    emit Concluido(pSorteio, pEnviado, pErro);
}

bool TEnvioAvisos::EnviarAgora(const TAvisoSorteio& pAviso, QString* pErro) {
    TTentativa tentativa;
    const bool pronta = tentativa.Preparar(pAviso);
    // Unlike the queued path, errors from IniciarTentativa, Enviado and Falhou propagate to the
    // caller here.
    TAvisosPendentes::IniciarTentativa(pAviso.sorteio);
    if (pronta)
        tentativa.Executar();
    // On success pErro receives an empty text, because Executar clears erro.
    if (pErro)
        *pErro = tentativa.erro;
    if (tentativa.enviado)
        TAvisosPendentes::Enviado(pAviso.sorteio);
    else
        TAvisosPendentes::Falhou(pAviso.sorteio, tentativa.erro);
    return tentativa.enviado;
}
