#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TQuery;

// How one output column of a statement lies in the row buffer.
struct TColuna {
    QString nome;       // the column's label (alias) as the engine reports it
    unsigned tipo = 0;  // SQL_* type code without the nullable bit
    int escala = 0;
    unsigned tamanho = 0;
    unsigned subTipo = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// One column of the current row of an open query, read in the type the caller asks for.
// NULL reads as 0, an empty text, the null date or an empty byte array.
class TCampo {
public:
    TCampo(const TQuery* pQuery, int pIndice) : fQuery(pQuery), fIndice(pIndice) {}

    QString FieldName() const;
    bool IsNull() const;
    bool IsDate() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QString AsString() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    // The column's own value: qint64, double, QString, QDate, QTime, QDateTime, bool or
    // QByteArray; a typed null QVariant for NULL.
    QVariant AsVariant() const;

private:
    const TColuna& Coluna() const;
    const unsigned char* Dado() const;
    QVariant Ler() const;
    QString Texto(const unsigned char* pBytes, unsigned pTamanho) const;

    const TQuery* fQuery;
    int fIndice;
};
