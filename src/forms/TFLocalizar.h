#pragma once

#include "forms/TFPadrao.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class QTableWidget;
class TComando;
class TQuery;

namespace Ui {
class TFLocalizar;
}

// The generic lookup: shows what a query returns in a grid, searches it as the user types
// and gives back the code of the row the user confirms. Its "&Cadastrar" button lets the
// user register a missing item through the command behind the lookup and pick it at once.
class TFLocalizar : public TFPadrao {
    Q_OBJECT
public:
    explicit TFLocalizar(QWidget* pPai = nullptr);
    ~TFLocalizar() override;

    // A new lookup window, owned by the caller.
    static std::unique_ptr<TFLocalizar> Carregar();

    // The query to show, the width in pixels of each of its columns, and the column that
    // takes the remaining width (none when negative).
    void Configurar(const QString& pScript, const QList<int>& pTamanhoColuna, int pColIndexStretch);

    // Fills the grid and shows the window modally; true when the user confirmed a row.
    // Without a command the "&Cadastrar" button is disabled. Database errors propagate.
    bool Abrir(TComando* pComando);

    // The integer in the given column of the current row; 0 when the cell is empty or there
    // is no current row. A cell that holds no integer throws EConversao.
    int GetCodigoSelecionado(int pColIndexCodigo) const;

    QTableWidget* Grid() const;

protected:
    bool FormKeyPress(QKeyEvent* pEvento) override;
    bool eventFilter(QObject* pObjeto, QEvent* pEvento) override;

private:
    void Preencher();
    void PrepararColunas(const TQuery& pQry);
    void AdicionarLinha(const TQuery& pQry);
    void Pesquisar();
    void MoverLinha(int pPasso);
    void Confirmar();
    void Cadastrar();
    QString TextoLinha(int pLinha) const;
    QSet<QString> Linhas() const;

    std::unique_ptr<Ui::TFLocalizar> ui;
    QString script;
    QList<int> tamanhoColuna;
    int colIndexStretch = -1;
    bool primeiroCarregamento = true;
    TComando* comando = nullptr; // not owned
};
