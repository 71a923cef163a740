#pragma once

#include "forms/TFPadrao.h"

#include <QString>
#include <functional>
#include <memory>

class QPushButton;
class QTableWidget;

namespace Ui {
class TFListaPremio;
}

// The list of prizes, by description, with the prize operations on the selected row. Each
// row carries its prize code in a second, hidden cell; the row buttons are enabled exactly
// when that cell is filled. Lists of other records build on this one and put their own
// columns and commands in place of the prize ones.
class TFListaPremio : public TFPadrao {
    Q_OBJECT
public:
    explicit TFListaPremio(QWidget* pPai = nullptr);
    ~TFListaPremio() override;

    // Fills the list and shows it modally; a list that cannot be read is not shown.
    static void Abrir();

    // Reads the list again, keeping the current row (the last one when the list got shorter).
    virtual void Carregar();

    QTableWidget* Grid() const;
    QString Pesquisa() const { return pesquisa; }

protected:
    virtual void AtualizarBotoes();
    // A double click or Enter on a row.
    virtual void AbrirLinha();
    virtual void acIncluirExecute();
    virtual void acEditarExecute();
    virtual void acExcluirExecute();
    virtual void acVisualizarExecute();
    void acPesquisarExecute();

    // Runs a command with every button disabled, then reads the list again. Errors are
    // shown to the user: none may leave the window's event handlers.
    void ExecutarComando(const std::function<void()>& pComando);

    QPushButton* btnIncluir() const;
    QPushButton* btnEditar() const;
    QPushButton* btnExcluir() const;
    QPushButton* btnPesquisar() const;
    QPushButton* btnVisualizar() const;
    QAction* acPesquisar() const;

    bool carregando = false;
    QString pesquisa;

private:
    void PrepararGrid();
    void Restaurar(int pLinha, int pColuna);
    void AbrirPremio(int pFuncao);
    QString CodigoAtual() const;

    std::unique_ptr<Ui::TFListaPremio> ui;
};
