/*
 * Builds the message for a character the database cannot store, and keeps the field and the
 * character for the caller.
 */
#include "db/ECaractereInvalido.h"

namespace {
// SQLSTATE "character not in repertoire".
const QString kSqlState = QStringLiteral("22021");
} // namespace

// Error code 0 and SQLSTATE 22021, since no server reported this error.
ECaractereInvalido::ECaractereInvalido(const QString& pCampo, char32_t pCaractere)
    : EBancoDados(Texto(pCampo, pCaractere), 0, kSqlState), fCampo(pCampo), fCaractere(pCaractere) {}

QString ECaractereInvalido::Texto(const QString& pCampo, char32_t pCaractere) {
    // The code point in upper-case hex with at least four digits: U+E9 shows as 00E9 and U+1F600
    // as 1F600.
    const QString codigo = QString::number(uint(pCaractere), 16).toUpper().rightJustified(4, u'0');
    const QString caractere = QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&pCaractere, 1), codigo);
    const QString onde = pCampo.isEmpty() ? QStringLiteral("O texto") : QStringLiteral("O campo \"%1\"").arg(pCampo);
    return QStringLiteral("%1 contém o caractere %2, que o banco de dados do hotel não aceita. "
                          "Troque ou retire esse caractere.")
        .arg(onde, caractere);
}
