#pragma once

#include <QString>
#include <QVariant>

// How Preencher lays a text into its width. A scoped enum, so that a Boolean or an integer
// never slips into the alignment overload by conversion.
enum class TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Text helpers shared by the whole program; class operations only.
class TString {
public:
    TString() = delete;

    // A Variant as text: empty and null both read as an empty text.
    static QString VarParaTexto(const QVariant& pValor);

    // Capitals without accents, for the receipt printer's character set.
    static QString Acentos(const QString& texto);

    // Padding to a width; every overload ends in the four-argument core with TAlignment.
    static QString Preencher(const QString& pTexto, int pTam);
    static QString Preencher(const QString& pTexto, int pTam, bool pCentro);
    static QString Preencher(const QString& pTexto, int pTam, bool pCentro, bool pCortarExcesso);
    static QString Preencher(const QString& pTexto, int pTam, TAlignment pAlign);
    static QString Preencher(const QString& pTexto, int pTam, TAlignment pAlign,
                             bool pCortarExcesso);

    // A telephone number for display; Area stands in for an empty "()" area code.
    static QString FormataFone(const QVariant& pStrFone, const QString& Area);

    // True when every non-blank address (";"-separated when pMultiplosEmails) holds an
    // e-mail address; false when there is none to check.
    static bool ValidarEmail(const QString& pEmail, bool pMultiplosEmails);
};
