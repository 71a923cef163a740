#pragma once

#include "forms/TFPadrao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTableWidget;
class TQuery;

namespace Ui {
class TFCupomSorteio;
}

// The stored coupons, one row each with the guest, the account, the arrival and whether the
// coupon won a draw. The user narrows the list through the filter dialog, searches it and
// prints the selected coupon again.
class TFCupomSorteio : public TFPadrao {
    Q_OBJECT
public:
    explicit TFCupomSorteio(QWidget* pPai = nullptr);
    ~TFCupomSorteio() override;

    // Lists every coupon and shows the window modally. Errors are shown, never thrown.
    static void Abrir();

    // Fills the grid from the database with the current filter. Database errors propagate.
    void CarregarCupons();
    // Empty grid: the caption, the headers and one empty row.
    void IniciarGrid();
    // The filter dialog; true when it closed with OK (the list is then filled again).
    bool Selecao();

    QTableWidget* Grid() const;

private:
    QStringList ScriptCupons() const;
    void PreencherGrid(TQuery& pQry);
    void AtualizarBotoes();
    void Imprimir();
    void Pesquisar();
    // Runs a command of the window; an error ends it and is shown to the user.
    void Executar(const std::function<void()>& pComando);

    std::unique_ptr<Ui::TFCupomSorteio> ui;
    bool carregando = false;
    QString pesquisa;

    QDate vDataIni;
    QDate vDataFim;
    bool vSorteados = false;
    bool vFiltro = false;
    QString vNome;
    QString vConta;
};
