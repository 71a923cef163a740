#pragma once

#include <QHash>
#include <QPair>
#include <QStringList>

class TCupomSorteio;
class TQuery;

// The 40-column text of a printed coupon: hotel, promotion, number and date, the guest's
// data, optionally the stay's account, the coupon text and the slogan. Guest data are
// printed in unaccented capitals, the receipt printers' character set.
class TLayoutCupom {
public:
    static constexpr int kLargura = 40;
    // Room left for text on a wrapped line and for a field's label and fill-in line.
    static constexpr int kConteudo = 38;

    // The hotel and city rows are read on pQry (not owned).
    explicit TLayoutCupom(TQuery* pQry);

    QStringList Montar(const TCupomSorteio& pCupom);
    // The printout's bytes as the receipt printer gets them: every line in the desk's code
    // page followed by line feed and carriage return, then pCorte (the paper cut).
    static QByteArray Bytes(const QStringList& pLinhas, const QString& pCorte);

private:
    void LerHotel();
    void LerCidade(int pCidCodigo);
    void Cabecalho(const TCupomSorteio& pCupom);
    void DadosHospede(const TCupomSorteio& pCupom);
    void DadosConta(const TCupomSorteio& pCupom);
    void Campo(const QString& pRotulo, const QString& pValor, bool pLinhaDepois);
    void Quebrar(const QString& pTexto);
    void Centro(const QString& pTexto);
    void Hifens();

    TQuery* fQry;
    bool fOcultarVazios = false;
    QStringList fLinhas;
    QString fHotelNome;
    QString fHotelFone;
    QString fHotelCidade;
    QString fCidade;
    QString fPais;
    bool fHotelLido = false;
    QHash<int, QPair<QString, QString>> fCidades; // city text and country by city code
};
