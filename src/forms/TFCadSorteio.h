#pragma once

#include "forms/TFPadrao.h"

#include <QDateTime>
#include <memory>

class TSorteio;

namespace Ui {
class TFCadSorteio;
}

// The draw's own form: type, date, month, year, prize and whether it runs by itself. It
// gathers the values and hands them to the draw commands, which store them in a
// transaction of their own; the dialog itself writes nothing.
class TFCadSorteio : public TFPadrao {
    Q_OBJECT
public:
    enum TFuncao { fcIncluir = 0, fcEditar = 1, fcVisualizar = 2, fcExcluir = 3 };

    explicit TFCadSorteio(QWidget* pPai = nullptr);
    ~TFCadSorteio() override;

    // Include mode. True when the dialog closed with "O&k".
    static bool Abrir();
    // Edit, view or delete a loaded draw (owned by the caller). True when closed with "O&k".
    static bool Abrir(TSorteio& pSorteio, int pFuncao);

protected:
    bool eventFilter(QObject* pObjeto, QEvent* pEvento) override;

private:
    void PrepararInclusao();
    void Preencher(TSorteio& pSorteio, int pFuncao);
    void AplicarTipo();
    void edtPremioExit();
    void PremioEditado(const QString& pTexto);
    void LocalizarPremio();
    void MostrarPremio(const QString& pDescricao);
    void Ok();
    void Gravar();
    bool DataConferida();
    bool PremioDefinido();
    bool AnoInformado();
    int AnoDigitado() const;
    QDateTime DataSorteio() const;

    std::unique_ptr<Ui::TFCadSorteio> ui;
    int funcao = fcIncluir;
    TSorteio* sorteio = nullptr; // not owned
    int premio = 0;
    // The text was typed since the prize was last settled: only then is it looked up again,
    // so that a prize picked in the lookup is not asked for anew each time the field is left.
    bool premioDigitado = false;
};
