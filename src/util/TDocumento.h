#pragma once

#include "util/IDocumento.h"

#include <memory>

// Chooses the document that a person of a country carries.
class TDocumento {
public:
    TDocumento() = delete;

    // Brazil: CPF for persons, CNPJ for companies; Uruguay: RUC for both; any other
    // country (or none): the neutral "DOC" document without a mask.
    static std::shared_ptr<IDocumento> CriarDocumento(bool pPessoaFisica, const QString& pPais);
};
