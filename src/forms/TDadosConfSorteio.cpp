/*
 * Copies the settings window's fields between a TConfigSorteio and a plain value struct. Ler reads
 * every field through its getter, and Aplicar writes the same fields back through the setters. A
 * snapshot taken with Ler can therefore be applied again to restore the settings after a failed
 * save.
 */
#include "forms/TDadosConfSorteio.h"

#include "records/TConfigSorteio.h"

TDadosConfSorteio TDadosConfSorteio::Ler(const TConfigSorteio& pConfig) {
    TDadosConfSorteio d;
    d.instrucao = pConfig.instrucao();
    d.slogan = pConfig.slogan();
    d.tempoAtualiza = pConfig.tempoAtualiza();
    d.nomePromocao = pConfig.nomePromocao();
    d.nomeResponsavel = pConfig.nomeResponsavel();
    d.emailResponsavel = pConfig.emailResponsavel();
    d.servidor = pConfig.servidor();
    d.abriDisplay = pConfig.abriDisplay();
    d.ocultarCamposVazios = pConfig.ocultarCamposVazios();
    d.textoCupom = pConfig.textoCupom();
    d.exibirDadosContaCupom = pConfig.exibirDadosContaCupom();
    d.impApenasPrimieroCupom = pConfig.impApenasPrimieroCupom();
    d.gerarCupomAcompanhante = pConfig.gerarCupomAcompanhante();
    return d;
}

void TDadosConfSorteio::Aplicar(TConfigSorteio& pConfig) const {
    // The setters follow the same field order as Ler; any field added to the struct needs a line
    // in both methods.
    pConfig.SetInstrucao(instrucao);
    pConfig.SetSlogan(slogan);
    pConfig.SetTempoAtualiza(tempoAtualiza);
    pConfig.SetNomePromocao(nomePromocao);
    pConfig.SetNomeResponsavel(nomeResponsavel);
    pConfig.SetEmailResponsavel(emailResponsavel);
    pConfig.SetServidor(servidor);
    pConfig.SetAbriDisplay(abriDisplay);
    pConfig.SetOcultarCamposVazios(ocultarCamposVazios);
    pConfig.SetTextoCupom(textoCupom);
    pConfig.SetExibirDadosContaCupom(exibirDadosContaCupom);
    pConfig.SetImpApenasPrimieroCupom(impApenasPrimieroCupom);
    pConfig.SetGerarCupomAcompanhante(gerarCupomAcompanhante);
}
