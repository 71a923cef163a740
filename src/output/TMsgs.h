#pragma once

#include "output/IRespondedorMsgs.h"

#include <QString>
#include <QVariant>

// The program's dialogs with the user, all modal: every window, command and helper goes
// through here so that captions, icons, default buttons and answers are the same
// everywhere. Callers pass finished texts; the captions are fixed.
class TMsgs {
public:
    // Answers, as the standard message-box codes that callers compare against.
    static constexpr int Ok = 1;
    static constexpr int Cancelar = 2;
    static constexpr int Sim = 6;
    static constexpr int Nao = 7;

    // Icon flags, with the values of the standard message box (callers pass IconePergunta).
    static constexpr int IconeErro = 16;
    static constexpr int IconePergunta = 32;
    static constexpr int IconeAviso = 48;
    static constexpr int IconeInfo = 64;

    static int Atencao(const QString& pTexto);
    static int Stop(const QString& pTexto);
    static int Info(const QString& pTexto);
    // Error box captioned "Erro", for input that a field refuses.
    static int Erro(const QString& pTexto);

    // Yes/No; true exactly when Yes was pressed. pDefButton 2 makes No the default.
    static bool Confirma(const QString& pTexto, int pDefButton = 1, int pIcon = IconePergunta);

    // Asks for one value. pValor shows as text (empty when invalid or null); on OK it becomes
    // a qint64 when pSoNumeros (0 for anything that is not an integer) and a QString
    // otherwise. On Cancel it is left untouched and the answer is false.
    static bool PegarValor(const QString& pTitulo, const QString& pTexto, QVariant& pValor,
                           bool pSoNumeros);

    // Routes every dialog to pRespondedor (nullptr: back to real dialogs). Not owned.
    static void SetRespondedor(IRespondedorMsgs* pRespondedor);
    static IRespondedorMsgs* Respondedor();

private:
    static int Mostrar(const TPedidoMsg& pPedido);
    static int MostrarCaixa(const TPedidoMsg& pPedido);
    static bool MostrarPrompt(const TPedidoMsg& pPedido, QString& pTexto);
    static TPedidoMsg PedidoOk(const QString& pTitulo, const QString& pTexto, int pIcone);
};
