#pragma once

#include "util/IDocumento.h"

// A document with a name and an edit mask ("!pattern;1"); also the neutral document for
// countries without a known one. Numbers are only laid out, never checked.
class TDocumentoBase : public IDocumento {
public:
    TDocumentoBase(const QString& pDescricao, const QString& pMascara);

    QString Descricao() const final;
    QString Mascara() const final;
    QString Formatar(const QVariant& pDocumento) const override;

private:
    QString FDescricao;
    QString FMascara;
};
