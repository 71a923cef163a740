/*
 * Helpers for prize tests: they make pictures, store a prize through TPremio with a commit, and
 * read back what the table holds. LerPremio checks for a NULL picture with its own SQL count, not
 * through the loaded record.
 */
#pragma once

#include "db/TDevolveQuery.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TImagem.h"
#include "records/TPremio.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

// Pictures told apart by their size; PNG keeps every pixel, so they compare exactly.
inline TImagem Figura(int pLargura, int pAltura) {
    QImage img(pLargura, pAltura, QImage::Format_RGB32);
    for (int y = 0; y < pAltura; ++y)
        for (int x = 0; x < pLargura; ++x)
            img.setPixel(x, y, qRgb(x * 9 % 256, y * 13 % 256, (x + y) % 256));
    return TImagem(img, "PNG");
}

inline bool MesmaFigura(const QImage& a, const QImage& b) {
    // Both sides are converted first, since a decoded PNG may come back in another format and
    // QImage equality would then fail on equal pixels.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A prize as committed in the table.
struct PremioGravado {
    QString descricao;
    int usuario = 0;
    QDate data;
    bool imagemNula = true;
    QImage imagem;
};

inline std::optional<PremioGravado> LerPremio(int pCodigo) {
    const QString onde = QStringLiteral(" FROM premio WHERE pre_codigo = %1").arg(pCodigo);
    if (Dm().GetCod("SELECT COUNT(*)" + onde).toInt() == 0)
        return std::nullopt;
    TQueryEmprestada q(Dm().GetQuery());
    TPremio premio(pCodigo, q.get());
    premio.Carregar();
    return PremioGravado{premio.descricao(), premio.usuario_RG(), premio.data_RG().date(),
                         Dm().GetCod("SELECT COUNT(*)" + onde + " AND pre_imagem IS NULL").toInt() == 1,
                         premio.Imagem().imagem};
}

inline int QuantosPremios() { return Dm().GetCod(QStringLiteral("SELECT COUNT(*) FROM premio")).toInt(); }

// A prize registered by the hotel beforehand, with a 30 by 20 picture when pComFigura.
inline void GravarPremio(int pCodigo, const QString& pDescricao, bool pComFigura, int pUsuario = 2) {
    TQueryEmprestada q(Dm().GetQuery());
    TPremio premio(pCodigo, pDescricao, pComFigura ? Figura(30, 20) : TImagem(), pUsuario, q.get());
    premio.SetData_RG(QDateTime(QDate(2025, 1, 15), QTime()));
    premio.Editar();
    // The data date is fixed so tests can compare it. Commit makes the row visible to the separate
    // reads in LerPremio and QuantosPremios.
    q->Transaction()->Commit();
}
