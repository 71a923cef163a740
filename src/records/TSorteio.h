#pragma once

#include "records/TBase2.h"
#include "records/TCandidatosSorteio.h"
#include "records/TCupomSorteio.h"
#include "records/TPremio.h"

#include <QDateTime>
#include <QString>
#include <memory>

class TAtaSorteio;

// One draw: a prize drawn among the coupons of a day, a month or a year, by hand (the
// operator types the coupon drawn) or automatically. The draw knows which coupons are
// valid for it, picks or checks the winner and marks itself as run; committing is the
// command's business.
class TSorteio : public TBase2 {
public:
    enum TTipo { tpDiario = 0, tpMensal = 1, tpAnual = 2 };
    enum TStatus { stARealizar = 0, stRealizado = 1, stCancelado = 2 };

    explicit TSorteio(TQuery* pQry = nullptr);
    TSorteio(int pSorCodigo, TQuery* pQry);
    TSorteio(int pSorCodigo, int pTipo, int pPremio, int pUsuaRG, const QDateTime& pData, bool pAutomatico,
             TQuery* pQry);
    TSorteio(int pSorCodigo, int pPremio, int pUsuaRG, const QString& pTipo, const QDateTime& pData,
             bool pAutomatico, TQuery* pQry);
    ~TSorteio() override;

    QString Tabela() const override { return QStringLiteral("sorteio"); }
    QString Condicao() const override;
    void SetaClasseDB(const TQuery& pDS) override;
    void Limpar() override;
    // A draw without a prize is never written.
    void Editar() override;
    void Incluir() override;

    QString GetTipoString() const;
    QString GetStatusString() const;
    // Only the exact text of a code (case and accents included) changes the code.
    void SetTipoString(const QString& pTipo);
    void SetStatusString(const QString& pStatus);

    // Picks a random valid coupon, marks the draw as run and writes it with its record; 0
    // when no coupon was valid (the draw is then run without a winner). A written run holds
    // the database's run lock until the caller's transaction ends, so two runs never pick
    // from the same candidates; waits for a run elsewhere, and throws ESorteioRecusado when
    // that takes too long.
    int SorteioAutomatico();
    // Marks the draw as run with the coupon, and writes it with its record, when the coupon
    // is valid now (checked again under the run lock). An invalid coupon changes nothing,
    // neither here nor in the database: the period stays the one the draw covers.
    bool SorteioManual(int pCpsCodigo);
    bool ValidarCupom(int pCpsCodigo);
    // The coupons that may still win this draw: of a stay that still exists, not dated after
    // its departure, numbered above 0, never named as winner of any draw, and in the draw's
    // period.
    QStringList ScriptCuponsValidos() const;
    TPeriodoSorteio Periodo() const;

    // Who runs the draw, as its record names them; empty for the draw server ("automático").
    void SetUsuarioExecucao(const QString& pUsuario) { fUsuarioExecucao = pUsuario; }

    // Empty unless the draw ran; then the coupon's name or the no-winner text.
    QString ganhador() const;

    int Codigo() const { return sor_codigo; }
    void SetCodigo(int v) { sor_codigo = v; }
    QDateTime Data() const { return sor_data; }
    void SetData(const QDateTime& v) { sor_data = v; }
    int Mes() const { return sor_mes; }
    void SetMes(int v) { sor_mes = v; }
    int Ano() const { return sor_ano; }
    void SetAno(int v) { sor_ano = v; }
    int Tipo() const { return sor_tipo; }
    void SetTipo(int v) { sor_tipo = v; }
    bool Premio_Retirado() const { return sor_pretirado; }
    void SetPremio_Retirado(bool v) { sor_pretirado = v; }
    int Status() const { return sor_status; }
    void SetStatus(int v) { sor_status = v; }
    QDateTime Data_RG() const { return sor_dataRG; }
    void SetData_RG(const QDateTime& v) { sor_dataRG = v; }
    int Usuario_RG() const { return sor_usuarg; }
    void SetUsuario_RG(int v) { sor_usuarg = v; }
    bool Automatico() const { return sor_automatico; }
    void SetAutomatico(bool v) { sor_automatico = v; }
    int PremioCod() const { return pre_codigo; }
    void SetPremioCod(int v) { pre_codigo = v; }
    int CupomCod() const { return cps_codgan; }
    void SetCupomCod(int v) { cps_codgan = v; }
    TPremio* Premio() const { return premioI.get(); }
    void SetPremio(std::unique_ptr<TPremio> pPremio) { premioI = std::move(pPremio); }

    // Works in the draw's transaction; callers load the winning coupon into it.
    std::unique_ptr<TCupomSorteio> Cupom;

    static QString TextoTipo(int pTipo);
    static QString TextoStatus(int pStatus);

private:
    void AtualizarMesAno();
    // Opens the valid-coupon query narrowed to one coupon; the code found, or 0.
    int BuscarCupomValido(int pCpsCodigo);
    bool Encontrado(int pCpsCodigo) const;
    QStringList Valores() const;
    bool Gravavel() const { return pre_codigo > 0; }
    // Makes the record tables when missing and takes the run lock.
    void PrepararExecucao();
    // Fills a record with what the draw was before the run.
    void PrepararAta(TAtaSorteio& pAta) const;
    // Marks the draw as run with the winner and writes it, with its record when written;
    // the draw in memory is left as it was when that fails.
    void Realizar(int pVencedor, TAtaSorteio& pAta);

    int sor_codigo = 0;
    QDateTime sor_data;
    int sor_mes = 0;
    int sor_ano = 0;
    int sor_tipo = 0;
    bool sor_pretirado = false;
    int sor_status = 0;
    QDateTime sor_dataRG;
    int sor_usuarg = 0;
    bool sor_automatico = true;
    int pre_codigo = 0;
    int cps_codgan = 0;
    std::unique_ptr<TPremio> premioI;
    QString fUsuarioExecucao;
};
