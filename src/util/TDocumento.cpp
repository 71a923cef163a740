/*
 * Picks the document type for a guest from the country name and whether the guest is a person.
 */
#include "util/TDocumento.h"

#include "util/TDocumentoCNPJ.h"
#include "util/TDocumentoCPF.h"
#include "util/TDocumentoRUC.h"

namespace {

// Case is ignored for the letters a to z only, so that no other character can fold
// into a country name.
bool MesmoNome(const QString& pPais, QLatin1StringView pNome) {
    // Names of different length never match, so "BRASIL " only matches after trimming.
    if (pPais.size() != pNome.size())
        return false;
    for (qsizetype i = 0; i < pPais.size(); ++i) {
        char16_t c = pPais.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            c = c - u'a' + u'A';
        if (c != char16_t(pNome.at(i).unicode()))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<IDocumento> TDocumento::CriarDocumento(bool pPessoaFisica, const QString& pPais) {
    // Spaces around the name are dropped, so " brasil" matches.
    const QString pais = pPais.trimmed();
    if (MesmoNome(pais, QLatin1StringView("BRASIL"))
        || MesmoNome(pais, QLatin1StringView("BRAZIL"))) {
        if (pPessoaFisica)
            return std::make_shared<TDocumentoCPF>();
        return std::make_shared<TDocumentoCNPJ>();
    }
    if (MesmoNome(pais, QLatin1StringView("URUGUAI"))
        || MesmoNome(pais, QLatin1StringView("URUGUAY")))
        return std::make_shared<TDocumentoRUC>();
    // Any other country, empty included, gets the generic "DOC" document with an empty mask.
    return std::make_shared<TDocumentoBase>(QStringLiteral("DOC"), QString());
}
