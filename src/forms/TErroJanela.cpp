/*
 * Runs a step and turns any exception that escapes it into a stop message and a false result.
 */
#include "forms/TErroJanela.h"

#include "output/TMsgs.h"

#include <QString>
#include <exception>

bool TErroJanela::Proteger(const std::function<void()>& pPasso) {
    try {
        pPasso();
        return true;
    } catch (const std::exception& e) {
        TMsgs::Stop(QString::fromUtf8(e.what()));
    } catch (...) {
        TMsgs::Stop(QStringLiteral("Erro inesperado."));
    }
    return false;
}
