#pragma once

#include <QString>

class TConfigSorteio;

// Everything the settings window edits, as plain values: what the user typed, or what was
// in force before, so that a save that failed can leave the program's settings as they were.
struct TDadosConfSorteio {
    QString instrucao;
    QString slogan;
    int tempoAtualiza = 0; // milliseconds
    QString nomePromocao;
    QString nomeResponsavel;
    QString emailResponsavel;
    QString servidor;
    bool abriDisplay = false;
    bool ocultarCamposVazios = false;
    QString textoCupom;
    bool exibirDadosContaCupom = false;
    bool impApenasPrimieroCupom = false;
    bool gerarCupomAcompanhante = false;

    static TDadosConfSorteio Ler(const TConfigSorteio& pConfig);
    // Through the settings' setters, so that the settings know what changed.
    void Aplicar(TConfigSorteio& pConfig) const;
};
