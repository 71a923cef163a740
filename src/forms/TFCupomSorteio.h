#pragma once

#include "forms/TFListaPremio.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TQuery;

namespace Ui {
class TFCupomSorteio;
}

// The stored coupons, one row each with the guest, the account, the arrival and whether the
// coupon won a draw. Built on the prize list's grid, buttons and search: "E&xcluir" becomes
// the filter and "&Visualizar" the reprint of the selected coupon.
class TFCupomSorteio : public TFListaPremio {
    Q_OBJECT
public:
    explicit TFCupomSorteio(QWidget* pPai = nullptr);
    ~TFCupomSorteio() override;

    // Lists every coupon and shows the window modally; a list that cannot be read is shown
    // as an error and no window opens.
    static void Abrir();

    // Reads the coupons again with the current filter, keeping the current row.
    void Carregar() override;
    // Fills the grid from the database with the current filter, from its first row.
    // Database errors propagate.
    void CarregarCupons();
    // Empty grid: the caption, the headers and one empty row.
    void IniciarGrid();
    // The filter dialog; true when it closed with OK (the list is then filled again).
    bool Selecao();

protected:
    void AtualizarBotoes() override;
    void AbrirLinha() override;
    // The prize commands have no place here.
    // "Incluir" reprints a range of coupons, offered as this computer's last run.
    void acIncluirExecute() override;
    void acEditarExecute() override {}
    void acExcluirExecute() override;
    void acVisualizarExecute() override;

private:
    QStringList ScriptCupons() const;
    void PreencherGrid(TQuery& pQry);
    void Imprimir();
    void Pesquisar();

    std::unique_ptr<Ui::TFCupomSorteio> ui;
    QAction* acReimprimirFaixa;

    QDate vDataIni;
    QDate vDataFim;
    bool vSorteados = false;
    bool vFiltro = false;
    QString vNome;
    QString vConta;
};
