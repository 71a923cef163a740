#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// A guest's identity or taxpayer document: its short name, its display mask and how a
// stored number is laid into that mask. Handed out as std::shared_ptr<IDocumento>.
class IDocumento {
public:
    virtual ~IDocumento() = default;

    virtual QString Descricao() const = 0;
    virtual QString Formatar(const QVariant& pDocumento) const = 0;
    // The full mask, with its "!" prefix and ";" suffix parts.
    virtual QString Mascara() const = 0;
};
