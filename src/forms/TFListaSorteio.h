#pragma once

#include "forms/TFPadrao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTableWidget;
class TQuery;

namespace Ui {
class TFListaSorteio;
}

// The draws of a period, one row each with its winner and whether the prize was collected,
// and the operations on the selected draw: register, change, view, delete, run, cancel and
// hand over the prize. Every write goes through the draw commands.
class TFListaSorteio : public TFPadrao {
    Q_OBJECT
public:
    explicit TFListaSorteio(QWidget* pPai = nullptr);
    ~TFListaSorteio() override;

    // The draws of the last seven days up to the end of today, of any type and status.
    static void Abrir();

    // Fills the grid with the current filter. Database errors propagate.
    void Carregar();
    QStringList ScriptSorteios() const;
    QTableWidget* Grid() const;

    QDateTime dataInicio;
    QDateTime dataFim;
    int tipo = -1;
    int status = -1;

private:
    void IniciarGrid();
    void PreencherLinha(int pLinha, const TQuery& pQry);
    void AtualizarBotoes();
    QString Celula(int pColuna) const;
    int CodigoAtual() const;
    void Incluir();
    void AbrirCadastro(int pFuncao);
    void Visualizar();
    void Realizar();
    void Cancelar();
    void RetirarPremio();
    void Pesquisar();
    void Selecao();
    // Runs a command of the window and, with pRecarregar, shows the list as it now stands;
    // an error ends the command and is shown to the user.
    void Executar(const std::function<void()>& pComando, bool pRecarregar = true);

    std::unique_ptr<Ui::TFListaSorteio> ui;
    QString pesquisa;
    bool carregando = false;
};
