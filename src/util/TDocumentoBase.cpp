#include "util/TDocumentoBase.h"

#include "util/TString.h"

TDocumentoBase::TDocumentoBase(const QString& pDescricao, const QString& pMascara)
    : FDescricao(pDescricao), FMascara(pMascara) {}

QString TDocumentoBase::Descricao() const {
    return FDescricao;
}

QString TDocumentoBase::Mascara() const {
    return FMascara;
}

namespace {

// Only the pattern lays out the number: the "!" prefix and the ";" suffix of the mask
// steer the edit field, not the printout.
QString Padrao(QString pMascara) {
    const qsizetype fim = pMascara.indexOf(u';');
    if (fim >= 0)
        pMascara.truncate(fim);
    const qsizetype inicio = pMascara.indexOf(u'!');
    if (inicio >= 0)
        pMascara.remove(0, inicio + 1);
    return pMascara;
}

bool EDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QString TDocumentoBase::Formatar(const QVariant& pDocumento) const {
    const QString texto = TString::VarParaTexto(pDocumento);
    const QString padrao = Padrao(Mascara());
    QString digitos;
    for (const QChar c : texto)
        if (EDigito(c))
            digitos += c;
    if (padrao.trimmed().isEmpty() || digitos.isEmpty())
        return texto;
    // Missing digits leave blanks in the last places; surplus digits are dropped.
    QString saida;
    saida.reserve(padrao.size());
    qsizetype proximo = 0;
    for (const QChar c : padrao) {
        if (!EDigito(c))
            saida += c;
        else
            saida += proximo < digitos.size() ? digitos.at(proximo++) : QChar(u' ');
    }
    return saida;
}
