#pragma once

#include "DmTeste.h"
#include "records/TConfigSorteio.h"
#include "util/TRelogio.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <gtest/gtest.h>
#include <optional>

// A fresh database with the clock standing on 15/03/2024, and the rows a hotel has after
// some draws: prizes with pictures, coupons of guests with photos, draws and their winners.
class GanhadoresTeste : public ::testing::Test {
protected:
    static inline const QDateTime kAgora{QDate(2024, 3, 15), QTime(14, 30)};

    void SetUp() override {
        TRelogio::Fixar(kAgora);
        fDm.emplace();
    }
    void TearDown() override {
        TConfigSorteio::LiberarDaMemoria();
        fDm.reset();
        TRelogio::Liberar();
    }

    void Executar(const QString& pSql) { fDm->Executar(pSql); }

    // A small picture whose size and colour say which one it is.
    static QImage Imagem(int pLargura, int pAltura, QColor pCor) {
        QImage imagem(pLargura, pAltura, QImage::Format_RGB32);
        imagem.fill(pCor);
        return imagem;
    }
    // The picture as the binary literal a blob column takes.
    static QString Literal(const QImage& pImagem) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pImagem.save(&buffer, "PNG");
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
    }
    static QString Texto(const QString& pTexto) {
        return pTexto.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(pTexto);
    }

    void InserirPremio(int pCodigo, const QString& pDescricao, const QString& pImagem = QStringLiteral("NULL")) {
        Executar(QStringLiteral("INSERT INTO premio (pre_codigo, pre_descricao, pre_imagem) VALUES (%1, %2, %3)")
                     .arg(pCodigo)
                     .arg(Texto(pDescricao), pImagem));
    }
    // The guest (person pCodigo) gets a photo of his own.
    void InserirCupom(int pCodigo, const QString& pNome) {
        Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, pes_codigo, cps_nome, cps_data) "
                                "VALUES (%1, %1, %2, '2024-03-01')")
                     .arg(pCodigo)
                     .arg(Texto(pNome)));
        Executar(QStringLiteral("INSERT INTO fotopes (pes_codigo, fps_foto) VALUES (%1, %2)")
                     .arg(pCodigo)
                     .arg(Literal(Foto(pCodigo))));
    }
    void InserirSorteio(int pCodigo, const QDateTime& pData, int pPremio, std::optional<int> pCupom,
                        int pStatus = 1, int pTipo = 0) {
        Executar(QStringLiteral("INSERT INTO sorteio (sor_codigo, sor_data, sor_tipo, pre_codigo, cps_codgan, "
                                "sor_status) VALUES (%1, '%2', %3, %4, %5, %6)")
                     .arg(pCodigo)
                     .arg(pData.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                     .arg(pTipo)
                     .arg(pPremio)
                     .arg(pCupom ? QString::number(*pCupom) : QStringLiteral("NULL"))
                     .arg(pStatus));
    }
    // A run draw won by the guest of coupon pCodigo, of prize 1.
    void InserirGanhador(int pCodigo, const QDateTime& pData, const QString& pNome) {
        InserirCupom(pCodigo, pNome);
        InserirSorteio(pCodigo, pData, 1, pCodigo);
    }
    // The guests of n draws run on the first n days of March, named after their day.
    void InserirGanhadoresDeMarco(int pQuantidade) {
        for (int dia = 1; dia <= pQuantidade; ++dia)
            InserirGanhador(dia, QDateTime(QDate(2024, 3, dia), QTime(23, 59, 59)), NomeDoDia(dia));
    }
    static QString NomeDoDia(int pDia) { return QStringLiteral("Hospede %1").arg(pDia); }
    // pQuantidade guests, each with a photo, who won the daily draws of prize 1 on the days
    // before 15/03/2024: guest i (coupon and person 1000 + i) on the i-th day before, so
    // the lowest numbers are the newest.
    void InserirGanhadoresAnteriores(int pQuantidade) {
        // The numbers 1 to pQuantidade, from a cross join of a system table of hundreds of rows.
        const QString numeros = QStringLiteral(" FROM (SELECT ROW_NUMBER() OVER () AS i FROM rdb$types a, "
                                               "rdb$types b) WHERE i <= %1")
                                    .arg(pQuantidade);
        Executar("INSERT INTO cupomsorteio (cps_codigo, pes_codigo, cps_nome, cps_data) "
                 "SELECT 1000 + i, 1000 + i, 'Hospede anterior ' || i, DATE '2024-01-01'" + numeros);
        Executar("INSERT INTO fotopes (pes_codigo, fps_foto) SELECT 1000 + i, " + Literal(Foto(1)) + numeros);
        Executar("INSERT INTO sorteio (sor_codigo, sor_data, sor_tipo, pre_codigo, cps_codgan, sor_status) "
                 "SELECT 1000 + i, DATEADD(-i DAY TO TIMESTAMP '2024-03-15 20:00:00'), 0, 1, 1000 + i, 1" +
                 numeros);
    }

    static QImage Foto(int pPessoa) { return Imagem(40 + pPessoa, 50, QColor(10 * pPessoa, 80, 120)); }
    static QImage FotoPremio() { return Imagem(60, 40, QColor(200, 30, 30)); }

    std::optional<DmTeste> fDm;
};
