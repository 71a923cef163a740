#pragma once

#include <QString>
#include <QVariantList>

class TQuery;

// Fills a new database with a small hotel: the hotel record, places, rooms, users, guests
// in the house (with and without phones, e-mail, address or document), past stays that
// already have coupons, prizes with pictures, draws run and draws to come, and the
// promotion's settings.
class TBancoDemo {
public:
    // pCharSet: the character set of the text columns, "WIN1252" or "NONE"; the demo texts
    // are stored as WIN1252 bytes in either, as the hotel product stores them.
    static void Criar(const QString& pArquivo, const QString& pCharSet = QStringLiteral("WIN1252"));

private:
    explicit TBancoDemo(TQuery& pQuery) : fQuery(pQuery) {}
    void Inserir(const QString& pTabela, const QString& pColunas, const QVariantList& pValores);
    void Lugares();
    void HotelEConfiguracao();
    void Usuarios();
    void Hospedes();
    void EstadiasAtuais();
    void EstadiasPassadasComCupons();
    void Premios();
    void Sorteios();
    void Geradores();

    TQuery& fQuery;
    int fCupons = 0;
};
