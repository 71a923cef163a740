#pragma once

#include <QDateTime>
#include <functional>

class TSorteio;
class TTransacao;

// What the operator asks of draws: register, change, delete, cancel, run (today's or a
// chosen one, by hand or automatically), and the prize handed over. Each operation works
// in a transaction of its own and ends it: commit on success, roll back on any error
// (silently, but for the confirmations, the warnings and the refusals the desk must see:
// a draw held by another computer, or changed since it was shown). A transaction of
// its own because confirmations and the coupon window keep the event loop, and with it
// the refresh timer, running: the timer's work must not commit a draw half done here.
class TCmdSorteio {
public:
    // The window where the operator types the coupon drawn by hand. True when it closed
    // after a valid coupon was confirmed (the draw is then written as run in its
    // transaction). Installed by the windows layer; without one, nothing is run.
    using TJanelaCupom = std::function<bool(TSorteio&)>;
    static void SetJanelaCupom(TJanelaCupom pJanela);

    bool NovoSorteio(int pSorCodigo, int pTipo, int pPremio, int pMes, int pAno, int pUsuario,
                     const QDateTime& pData, bool pAutomatico);
    bool EditarSorteio(int pSorCodigo, int pTipo, int pPremio, int pMes, int pAno, const QDateTime& pData,
                       bool pAutomatico);
    bool ExcluirSorteio(TSorteio& pSorteio);
    void CancelarSorteio(int pSorteioID);
    // Today's draw still to be run, if any; pUsuario as below.
    void RealizarSorteio();
    void RealizarSorteioDeHoje(const QString& pUsuario);
    // pUsuario names who runs it in the draw's record; empty for the draw server.
    void RealizarSorteio(int pSorCodigo, const QString& pUsuario = {});
    void RetirarPremio(int pSorCodigo);
    // One step of the draw server: after the hotel's time limit, the oldest due automatic
    // draw. An unreadable time limit propagates.
    void RealizarSorteioAuto();

    // The first draw of today (calendar day of the program's clock) still to be run, or 0.
    // The main window's button asks the same question.
    static int SorteioDeHoje();

    // What is asked of a draw, for the check of its committed state.
    enum TOperacao { opRealizar, opCancelar, opEditar, opExcluir, opRetirarPremio };
    // Locks the draw's row for the transaction and checks, on its committed state, that
    // the operation still applies: the window that asked may show it as it was long ago.
    // Throws ESorteioOcupado when another computer holds it or its state forbids it.
    static void Reservar(TTransacao& pTransacao, int pSorCodigo, TOperacao pOperacao);

private:
    bool Executar(const std::function<void(TTransacao&)>& pPassos);
    bool Confirmar(const TSorteio& pSorteio);
    void Realizar(TTransacao& pTransacao, TSorteio& pSorteio);
    void Rodar(int pSorCodigo, const QString& pUsuario, bool pAvisarOcupado);
    // Commits an automatic draw just run with its winner notice: the notice is kept in
    // the run's transaction and sent once the run is committed.
    static void AvisarGanhador(TSorteio& pSorteio, TTransacao& pTransacao);
};
