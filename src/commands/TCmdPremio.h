#pragma once

#include "commands/TComando.h"

#include <QString>
#include <functional>
#include <memory>

class TImagem;
class TPremio;

// What the operator asks of prizes: register, change, delete and look one up. The writing
// operations end their transaction themselves: commit on success; on any error roll back,
// tell the desk with a fixed warning and answer false. Holds no state: made for one call.
class TCmdPremio : public TComando {
public:
    // The new-prize window. Commands sit below the windows, so the windows layer installs
    // it; without one, Cadastrar opens nothing.
    using TJanelaNovoPremio = std::function<void()>;
    static void SetJanelaNovoPremio(TJanelaNovoPremio pJanela);

    // Code 0 numbers the prize on writing; pUsuario is stamped as the one who registered it.
    bool NovoPremio(int pPreCodigo, int pUsuario, const QString& pDescricao, const TImagem& pImagem);
    // With pLimparImagem the prize is stored without a picture, whatever pImagem holds.
    bool EditarPremio(int pPreCodigo, const QString& pDescricao, const TImagem& pImagem, bool pLimparImagem);
    // Deletes the loaded prize and ends the transaction of its query, where it was loaded.
    bool ExcluirPremio(TPremio& pPremio);

    // Lets the user pick a prize in the lookup window. Always a new record: loaded when one
    // was picked, cleared (code 0) otherwise. Errors while loading reach the caller.
    std::unique_ptr<TPremio> LocalizarPremio();

    // Opens the new-prize window; true (the list behind must be read again) once it was
    // shown, false when there is no window or opening it failed.
    bool Cadastrar() override;

private:
    bool Gravar(const std::function<void(TPremio&)>& pPassos, const QString& pFalha);
    static QString SorteiosQueUsam(int pPreCodigo);
};
