#include "output/TEnvioImpressora.h"

#include "output/TRAWPrinter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace {

// A hundred coupons are about ten metres of paper: a run of thousands is a few dozen jobs,
// far below any server's job limit, and one that fails loses no more than one job.
std::atomic<int> gPorTrabalho{100};
// A receipt printer takes a minute or two to print a job: a full queue is given that much
// time per job to make room before the run is given up.
std::atomic<int> gEsperaFilaMs{300000};

// Printouts waiting for the thread: enough to keep it busy, few enough that the progress
// shown is the printing's.
constexpr size_t kMaxNaFila = 32;
constexpr auto kIntervaloEspera = std::chrono::milliseconds(10);
constexpr auto kIntervaloFilaCheia = std::chrono::milliseconds(500);

} // namespace

int TEnvioImpressora::PorTrabalho() { return gPorTrabalho; }
void TEnvioImpressora::SetPorTrabalho(int pQuantidade) { gPorTrabalho = qMax(1, pQuantidade); }
int TEnvioImpressora::EsperaFila() { return gEsperaFilaMs; }
void TEnvioImpressora::SetEsperaFila(int pMs) { gEsperaFilaMs = qMax(0, pMs); }

TEnvioImpressora::TEnvioImpressora(const QString& pImpressora, const QString& pTitulo)
    : fImpressora(pImpressora), fTitulo(pTitulo) {}

TEnvioImpressora::~TEnvioImpressora() {
    if (fThread.joinable()) {
        Cancelar();
        fThread.join();
    }
}

bool TEnvioImpressora::Enviar(const QByteArray& pImpresso) {
    if (!fThread.joinable())
        fThread = std::thread(&TEnvioImpressora::Trabalhar, this);
    bool cheia = false;
    {
        std::lock_guard trava(fMutex);
        cheia = fFila.size() >= kMaxNaFila;
    }
    // Filled again only once half is gone, so that the caller is not woken per printout.
    if (cheia)
        Esperar([this] { return fParado || fFila.size() <= kMaxNaFila / 2; });
    std::lock_guard trava(fMutex);
    if (fParado || fCancelado)
        return false;
    fFila.push_back(pImpresso);
    fSinal.notify_all();
    return true;
}

int TEnvioImpressora::Concluir() {
    if (!fThread.joinable())
        return fConfirmados;
    {
        std::lock_guard trava(fMutex);
        fSemMais = true;
        fSinal.notify_all();
    }
    Esperar([this] { return fParado; });
    fThread.join();
    return fConfirmados;
}

void TEnvioImpressora::Cancelar() {
    std::lock_guard trava(fMutex);
    fCancelado = true;
    if (fAtual)
        fAtual->Cancelar();
    fSinal.notify_all();
}

TFalhaImpressora TEnvioImpressora::Falha() const {
    std::lock_guard trava(fMutex);
    return fFalha;
}

QString TEnvioImpressora::Detalhe() const {
    std::lock_guard trava(fMutex);
    return fDetalhe;
}

QString TEnvioImpressora::Impressora() const {
    std::lock_guard trava(fMutex);
    return fImpressora;
}

bool TEnvioImpressora::Cancelado() const {
    std::lock_guard trava(fMutex);
    return fCancelado;
}

void TEnvioImpressora::Esperar(const std::function<bool()>& pPronto) {
    for (;;) {
        {
            std::lock_guard trava(fMutex);
            if (pPronto())
                return;
        }
        if (fPerguntaCancelado && fPerguntaCancelado())
            Cancelar();
        if (QCoreApplication::instance()) {
            QEventLoop laco;
            QTimer::singleShot(kIntervaloEspera, &laco, &QEventLoop::quit);
            laco.exec();
        } else {
            std::unique_lock trava(fMutex);
            fSinal.wait_for(trava, kIntervaloEspera);
        }
    }
}

// --- the sending thread ---------------------------------------------------------------

bool TEnvioImpressora::ProximoImpresso(QByteArray& pImpresso) {
    std::unique_lock trava(fMutex);
    fSinal.wait(trava, [this] { return fCancelado || fSemMais || !fFila.empty(); });
    if (fCancelado || fFila.empty())
        return false;
    pImpresso = fFila.front();
    fFila.pop_front();
    fSinal.notify_all();
    return true;
}

// A server at its job limit refuses new jobs until the printer has taken older ones:
// ask again now and then instead of losing the printouts.
bool TEnvioImpressora::AbrirTrabalho(TRAWPrinter& pImpressora) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(gEsperaFilaMs.load());
    while (!pImpressora.BeginDoc()) {
        if (pImpressora.Falha() != TFalhaImpressora::FilaCheia || std::chrono::steady_clock::now() >= limite)
            return false;
        std::unique_lock trava(fMutex);
        if (fSinal.wait_for(trava, kIntervaloFilaCheia, [this] { return fCancelado; }))
            return false;
    }
    return true;
}

// The printouts of a job count as sent only once the server has the whole document.
bool TEnvioImpressora::FecharTrabalho(TRAWPrinter& pImpressora, int& pNoTrabalho) {
    pImpressora.EndDoc();
    if (!pImpressora.Enviado())
        return false;
    std::lock_guard trava(fMutex);
    fConfirmados += pNoTrabalho;
    pNoTrabalho = 0;
    return true;
}

void TEnvioImpressora::Trabalhar() {
    TRAWPrinter impressora;
    impressora.SetPrinterName(fImpressora);
    impressora.SetDocumentTitle(fTitulo);
    {
        std::lock_guard trava(fMutex);
        fAtual = &impressora;
        if (fCancelado)
            impressora.Cancelar();
    }
    const int porTrabalho = gPorTrabalho;
    int noTrabalho = 0;
    bool falhou = false;
    QByteArray impresso;
    while (!falhou && ProximoImpresso(impresso)) {
        falhou = (impressora.Level() < 3 && !AbrirTrabalho(impressora)) ||
                 impressora.Write(impresso.constData(), unsigned(impresso.size())) != unsigned(impresso.size());
        if (!falhou && ++noTrabalho == porTrabalho)
            falhou = !FecharTrabalho(impressora, noTrabalho);
    }
    if (!falhou && !Cancelado() && noTrabalho > 0)
        falhou = !FecharTrabalho(impressora, noTrabalho);
    TFalhaImpressora falha = TFalhaImpressora::Nenhuma;
    if (falhou || Cancelado()) {
        falha = Cancelado() ? TFalhaImpressora::Cancelada : impressora.Falha();
        if (falha == TFalhaImpressora::Nenhuma)
            falha = TFalhaImpressora::NaoResponde;
        impressora.Abort();
    }
    std::lock_guard trava(fMutex);
    fImpressora = impressora.PrinterName();
    fFalha = falha;
    fDetalhe = impressora.Detalhe();
    fAtual = nullptr;
    fParado = true;
    fSinal.notify_all();
}
