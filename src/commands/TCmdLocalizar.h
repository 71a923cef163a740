#pragma once

#include "commands/IJanelaLocalizar.h"
#include "commands/TComando.h"

#include <QList>
#include <QString>
#include <memory>

// Looks a record up through the lookup window: shows a listing query, and loads the record
// whose code sits in the chosen row. T is a record with an integer code (a TEntidade).
template <typename T> class TCmdLocalizar : public TComando {
public:
    // pComando is the command whose Cadastrar the window's register button runs; not owned.
    TCmdLocalizar(QString pScript, QList<int> pTamanhoColuna, int pColIndexStretch, int pColIndexCodigo,
                  TComando* pComando)
        : script(std::move(pScript)), tamanhoColuna(std::move(pTamanhoColuna)),
          colIndexStretch(pColIndexStretch), colIndexCodigo(pColIndexCodigo), comando(pComando) {}

    // Gives pItem back: loaded with the chosen code, or untouched when nothing was chosen.
    // Errors while loading the chosen record reach the caller; the window is gone by then.
    std::unique_ptr<T> Localizar(std::unique_ptr<T> pItem) {
        std::unique_ptr<IJanelaLocalizar> janela = IJanelaLocalizar::Criar();
        janela->Configurar(script, tamanhoColuna, colIndexStretch);
        if (janela->Abrir(comando)) {
            pItem->SetCodigo(janela->GetCodigoSelecionado(colIndexCodigo));
            janela.reset();
            pItem->Carregar();
        }
        return pItem;
    }

    bool Cadastrar() override { return comando && comando->Cadastrar(); }

private:
    QString script;
    QList<int> tamanhoColuna;
    int colIndexStretch;
    int colIndexCodigo;
    TComando* comando; // not owned
};
