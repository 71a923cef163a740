#pragma once

#include <QString>

// The items of a check-list, as the SQL layer sees them: a caption and a checked state per
// item. The database layer links no widgets, so the check-list widget of the windows
// implements this through a small adapter.
class IItensMarcaveis {
public:
    virtual ~IItensMarcaveis() = default;

    virtual int Quantidade() const = 0;
    virtual QString Texto(int pIndice) const = 0;
    virtual bool Marcado(int pIndice) const = 0;
};
