#pragma once

#include "forms/TFPadrao.h"

#include <QDate>
#include <QString>
#include <memory>

class TEditData;

namespace Ui {
class TFSelCupomSorteio;
}

// The coupon list's filter: part of the guest's name, the account, only winning coupons,
// and the arrival period. The caller puts the starting values in the v... fields before
// Abrir and reads the chosen ones back after an OK.
class TFSelCupomSorteio : public TFPadrao {
    Q_OBJECT
public:
    explicit TFSelCupomSorteio(QWidget* pPai = nullptr);
    ~TFSelCupomSorteio() override;

    // Shows the dialog modally; true when it closed with "O&k".
    bool Abrir();

    QDate vDataIni; // null: the period starts today
    QDate vDataFim;
    bool vSorteados = false;
    QString vNome;
    QString vConta;

protected:
    void showEvent(QShowEvent* pEvento) override;

private:
    void Preparar();
    void Ok();
    bool DatasConferidas();
    bool ValidarPeriodo();

    std::unique_ptr<Ui::TFSelCupomSorteio> ui;
};
