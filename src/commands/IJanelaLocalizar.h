#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TComando;

// The lookup window as the record lookups see it: a listing query shown in a grid, the
// user's choice of a row, and the code in that row. Commands sit below the windows, so the
// windows layer installs the factory that makes the real window.
class IJanelaLocalizar {
public:
    virtual ~IJanelaLocalizar() = default;

    // The listing query, each column's width in pixels and the column that takes the
    // remaining width.
    virtual void Configurar(const QString& pScript, const QList<int>& pTamanhoColuna, int pColIndexStretch) = 0;
    // Shows the list modally; true when the user confirmed a row. The window's register
    // button runs pComando's Cadastrar.
    virtual bool Abrir(TComando* pComando) = 0;
    // The integer in that column of the chosen row; 0 when the cell is empty.
    virtual int GetCodigoSelecionado(int pColIndexCodigo) const = 0;

    using TFabrica = std::function<std::unique_ptr<IJanelaLocalizar>()>;
    static void SetFabrica(TFabrica pFabrica);
    // A new lookup window. Throws std::logic_error when no windows layer installed one:
    // a lookup without a window could only pretend the user chose nothing.
    static std::unique_ptr<IJanelaLocalizar> Criar();
};
