#pragma once

#include "records/TBase2.h"
#include "records/TCandidatosSorteio.h"

#include <QDateTime>
#include <QString>

// The draw's record: written once, in the transaction that marks the draw as run, and
// never changed. It says what was drawn (type and period, the date scheduled before the
// run), when by the server's clock, where and by whom, how the winner was chosen (the
// candidates' count and hash, the index and the random source of an automatic run; the
// coupon typed and checked of a manual one) and who won.
class TAtaSorteio : public TBase2 {
public:
    static inline const QString kAutomatico = QStringLiteral("automático");

    explicit TAtaSorteio(TQuery* pQry = nullptr);
    TAtaSorteio(int pSorCodigo, TQuery* pQry);

    QString Tabela() const override { return QStringLiteral("atasorteio"); }
    QString Condicao() const override;
    void SetaClasseDB(const TQuery& pDS) override;
    void Limpar() override;
    // Inserts the record; a record already written (or loaded) is refused, never replaced.
    void Editar() override;
    void Incluir() override;
    // Refused: the record of a run draw stays as it was written.
    void Excluir() override;

    // Loads the record of draw pSorCodigo; false when there is none (or no record table).
    bool Localizar(int pSorCodigo);

    // The record as the desk reads it, one fact per line.
    QString Texto() const;
    TPeriodoSorteio Periodo() const;
    bool Automatico() const { return ata_automatico; }

    int sor_codigo = 0;
    int ata_ordem = 0;
    int ata_tipo = 0;
    bool ata_automatico = true;
    QDate ata_dia;
    int ata_mes = 0;
    int ata_ano = 0;
    QDateTime ata_dataprevista;
    QDateTime ata_momento;
    QString ata_computador;
    QString ata_usuario;
    int ata_candidatos = 0;
    QString ata_hash;
    int ata_indice = 0;
    QString ata_fonte;
    int ata_cupomdigitado = 0;
    bool ata_cupomvalido = false;
    int cps_codgan = 0;
    QString ata_ganhador;

private:
    bool fEncontrado = false;
};
