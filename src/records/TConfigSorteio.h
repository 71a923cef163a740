#pragma once

#include "db/TDevolveQuery.h"

#include <QString>
#include <memory>

class TQuery;

// The promotion's settings, one instance for the whole program. Everything lives in the one
// row of cfgsorteio except the switch that opens the winners display, which belongs to the
// computer and so lives in its KVEX.INI.
class TConfigSorteio {
public:
    TConfigSorteio();
    ~TConfigSorteio();
    TConfigSorteio(const TConfigSorteio&) = delete;
    TConfigSorteio& operator=(const TConfigSorteio&) = delete;

    // Made and loaded on first use. A load error propagates, and the instance stays.
    static TConfigSorteio& GetInstance();
    static void LiberarDaMemoria();

    void Carregar();
    // Writes only when something changed. On failure everything is rolled back, the new
    // values stay in the instance and the result is false, so the caller can tell the user.
    bool Salvar();
    bool IsServidor() const;

    static constexpr int kTempoPadrao = 600000;

    QString instrucao() const { return cst_instrucao; }
    void SetInstrucao(const QString& v) { Mudar(cst_instrucao, v); }
    QString slogan() const { return cst_slogan; }
    void SetSlogan(const QString& v) { Mudar(cst_slogan, v); }
    QString nomeResponsavel() const { return cst_nomeResponsavel; }
    void SetNomeResponsavel(const QString& v) { Mudar(cst_nomeResponsavel, v); }
    QString emailResponsavel() const { return cst_emailResponsavel; }
    void SetEmailResponsavel(const QString& v) { Mudar(cst_emailResponsavel, v); }
    QString servidor() const { return cst_servidor; }
    void SetServidor(const QString& v) { Mudar(cst_servidor, v); }
    QString nomePromocao() const { return cst_nomePromocao; }
    void SetNomePromocao(const QString& v) { Mudar(cst_nomePromocao, v); }
    QString textoCupom() const { return cst_textocupom; }
    void SetTextoCupom(const QString& v) { Mudar(cst_textocupom, v); }
    // Milliseconds.
    int tempoAtualiza() const { return cst_tmpAtuaSorteio; }
    void SetTempoAtualiza(int v) { Mudar(cst_tmpAtuaSorteio, v); }
    bool abriDisplay() const { return cst_abrirDisplay; }
    void SetAbriDisplay(bool v) { Mudar(cst_abrirDisplay, v); }
    bool ocultarCamposVazios() const { return cst_ocultarCamposVazios; }
    void SetOcultarCamposVazios(bool v) { Mudar(cst_ocultarCamposVazios, v); }
    bool exibirDadosContaCupom() const { return cst_exibirDadosContaCupom; }
    void SetExibirDadosContaCupom(bool v) { Mudar(cst_exibirDadosContaCupom, v); }
    bool impApenasPrimieroCupom() const { return cst_impApenasPriCupom; }
    void SetImpApenasPrimieroCupom(bool v) { Mudar(cst_impApenasPriCupom, v); }
    bool gerarCupomAcompanhante() const { return cst_gerarCupomAcompanhante; }
    void SetGerarCupomAcompanhante(bool v) { Mudar(cst_gerarCupomAcompanhante, v); }

    bool Alterado() const { return alterado; }

private:
    // Texts compare exactly: a change of letter case is a change.
    template <typename T> void Mudar(T& pCampo, const T& pValor) {
        if (pCampo != pValor)
            alterado = true;
        pCampo = pValor;
    }
    void Gravar();
    QStringList ScriptSalvar() const;

    static std::unique_ptr<TConfigSorteio> fInstancia;

    TQueryEmprestada qry;
    QString cst_instrucao;
    QString cst_slogan;
    QString cst_nomeResponsavel;
    QString cst_emailResponsavel;
    QString cst_servidor;
    QString cst_nomePromocao;
    QString cst_textocupom;
    int cst_tmpAtuaSorteio = kTempoPadrao;
    bool cst_abrirDisplay = false;
    bool cst_ocultarCamposVazios = false;
    bool cst_exibirDadosContaCupom = false;
    bool cst_impApenasPriCupom = false;
    bool cst_gerarCupomAcompanhante = false;
    bool alterado = false;
};
