#pragma once

#include "forms/TFPadrao.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFSelecaoSorteio;
}

// The draw list's filter: the period of draw dates, the type and the status. -1 stands for
// "TODOS" (any type, any status); otherwise the value is the draw's type or status code.
class TFSelecaoSorteio : public TFPadrao {
    Q_OBJECT
public:
    explicit TFSelecaoSorteio(QWidget* pPai = nullptr);
    ~TFSelecaoSorteio() override;

    void Preparar(const QDate& pDataInicio, const QDate& pDataFim, int pTipo, int pStatus);
    // Shows the dialog modally; true when it closed with "O&K".
    bool Abrir();

    QDate GetDataInicio() const;
    QDate GetDataFim() const;
    int GetTipo() const;
    int GetStatus() const;

private:
    void Ok();
    bool DatasConferidas();

    std::unique_ptr<Ui::TFSelecaoSorteio> ui;
};
