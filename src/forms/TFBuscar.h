#pragma once

#include "forms/TFPadrao.h"

#include <QPointer>
#include <QString>
#include <memory>

class QTableWidget;

namespace Ui {
class TFBuscar;
}

// The small search box of the list windows: what the user types is searched at once in the
// grid of the window that opened it, so the list shows the match behind the box.
class TFBuscar : public TFPadrao {
    Q_OBJECT
public:
    explicit TFBuscar(QTableWidget* pGrid, QWidget* pPai = nullptr);
    ~TFBuscar() override;

    // Opens the box modally over pGrid; the search text when it closed with "O&k", an empty
    // text otherwise. The grid keeps the cell the search moved to either way.
    static QString Abrir(QTableWidget* pGrid);

    QString Texto() const;

private:
    void Digitado();
    void Pesquisar();

    std::unique_ptr<Ui::TFBuscar> ui;
    QPointer<QTableWidget> Grid;
};
