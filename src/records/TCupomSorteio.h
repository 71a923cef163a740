/*
 * Declares the coupon record, a TBase2 on table cupomsorteio keyed by cps_codigo through Condicao.
 * Three constructors give an empty coupon, a coupon holding only a number, or a new coupon for a
 * stay whose guest data are copied from pessoa at once. Editar and Incluir write it, and
 * SetaClasseDB reads it back. The accessors read and write the fields directly, without marking
 * the record changed.
 */
#pragma once

#include "records/TBase2.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// One numbered draw coupon: a guest's ticket for one night of a stay. The guest's data are
// copied from the person record when the coupon is made, so the coupon keeps them as they
// were on that night whatever the hotel changes later.
class TCupomSorteio : public TBase2 {
public:
    // Clears every field at once: number 0, date today, timestamps now.
    explicit TCupomSorteio(TQuery* pQry = nullptr);
    TCupomSorteio(int pCupCodigo, TQuery* pQry);
    // Reads the guest from pessoa during construction, so pQry must be able to run a query and
    // pPesCod must be the guest's code.
    TCupomSorteio(int pUsuaRG, int pPesCod, int pPshCod, int pEsaCod, int pCtaCod, const QDate& pData,
                  const QDateTime& pDataChkIn, const QString& pNumApto, const QString& pNomeUsuChkIn,
                  TQuery* pQry);

    QString Tabela() const override { return QStringLiteral("cupomsorteio"); }
    QString Condicao() const override;
    void SetaClasseDB(const TQuery& pDS) override;
    void Limpar() override;
    // A coupon without person or room occupancy is not written.
    void Editar() override;
    void Incluir() override;

    // Reads through the data module, not through a record's query.
    static QString PegarNome(qint64 pCps_codigo);
    // Deletes every coupon of occupancy pEsa_codigo on pQry, without committing.
    static void ExcluirPeloEsaCodigo(TQuery* pQry, int pEsa_codigo);

    int Codigo() const { return cps_codigo; }
    // A nonzero number makes Editar update or insert under that number instead of taking a new
    // one.
    void SetCodigo(int v) { cps_codigo = v; }
    int Usuario_RG() const { return cps_usuarg; }
    void SetUsuario_RG(int v) { cps_usuarg = v; }
    int CidadeCod() const { return cid_codigo; }
    // 0 means no city and is written as null.
    void SetCidadeCod(int v) { cid_codigo = v; }
    int PessoaCod() const { return pes_codigo; }
    void SetPessoaCod(int v) { pes_codigo = v; }
    int PshCod() const { return psh_codigo; }
    void SetPshCod(int v) { psh_codigo = v; }
    int EsaCod() const { return esa_codigo; }
    void SetEsaCod(int v) { esa_codigo = v; }
    int ContaID() const { return cta_codigo; }
    void SetContaID(int v) { cta_codigo = v; }
    QString Nome() const { return cps_nome; }
    void SetNome(const QString& v) { cps_nome = v; }
    QString Telefone1() const { return cps_fone1; }
    void SetTelefone1(const QString& v) { cps_fone1 = v; }
    QString Telefone2() const { return cps_fone2; }
    void SetTelefone2(const QString& v) { cps_fone2 = v; }
    QString EMail() const { return cps_email; }
    void SetEMail(const QString& v) { cps_email = v; }
    QString Endereco() const { return cps_endereco; }
    void SetEndereco(const QString& v) { cps_endereco = v; }
    QString Documento() const { return cps_documento; }
    void SetDocumento(const QString& v) { cps_documento = v; }
    QString AptoNumero() const { return cps_aptonum; }
    void SetAptoNumero(const QString& v) { cps_aptonum = v; }
    QString NomeUsuarioCheckIn() const { return cps_usuckinnome; }
    void SetNomeUsuarioCheckIn(const QString& v) { cps_usuckinnome = v; }
    QDate Data() const { return cps_data; }
    void SetData(const QDate& v) { cps_data = v; }
    QDateTime Data_RG() const { return cps_datarg; }
    void SetData_RG(const QDateTime& v) { cps_datarg = v; }
    QDateTime DataCheckIn() const { return cps_datacheckin; }
    void SetDataCheckIn(const QDateTime& v) { cps_datacheckin = v; }

private:
    void CarregarDadosPessoa();
    QStringList Valores() const;

    // 0 until Editar gives the coupon a number from GEN_CUPOMSORTEIO.
    int cps_codigo = 0;
    int cps_usuarg = 0;
    int cid_codigo = 0;
    int pes_codigo = 0;
    int psh_codigo = 0;
    int esa_codigo = 0;
    int cta_codigo = 0;
    // Filled by CarregarDadosPessoa from pessoa, trimmed, when the coupon is created with the full
    // constructor.
    QString cps_nome;
    QString cps_fone1;
    QString cps_fone2;
    QString cps_email;
    QString cps_endereco;
    QString cps_documento;
    QString cps_aptonum;
    QString cps_usuckinnome;
    // Cleared to today; written as a date only.
    QDate cps_data;
    QDateTime cps_datarg;
    QDateTime cps_datacheckin;
};
