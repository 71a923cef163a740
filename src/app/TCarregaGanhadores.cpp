/*
 * Loads the newest winning draws for the winners display with a single query and keeps it open.
 * The constructor builds the select list and appends the shared FROM, JOIN, WHERE and ORDER BY
 * from Origem. It runs the query and turns each row, in order, into a TGanhadorExibido. Each entry
 * carries a mark per picture: the row's record version paired with the picture's byte length.
 * PedirImagens comes later: it moves the still-open query back to an entry's row and reads a
 * picture column only when the cache does not know that code with that mark.
 */
#include "app/TCarregaGanhadores.h"

#include "app/TCacheImagens.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "records/TSorteio.h"

namespace {
// A prize whose picture is replaced gets a new version, a new length, or both, so its mark no
// longer matches the one the cache holds; .second is the length.
TCacheImagens::TMarca Marca(const TQuery& pLinha, const char* pVersao, const char* pTamanho) {
    return {pLinha.FieldByName(QLatin1StringView(pVersao)).AsInt64(),
            pLinha.FieldByName(QLatin1StringView(pTamanho)).AsInt64()};
}

// Reads the picture only when the cache doesn't hold it as it is stored now.
void Pedir(const TQuery& pLinha, const char* pColuna, int pCodigo, const TCacheImagens::TMarca& pMarca,
           TCacheImagens& pCache) {
    if (!pCache.Conhece(pCodigo, pMarca))
        pCache.Decodificar(pCodigo, pMarca, pLinha.FieldByName(QLatin1StringView(pColuna)).AsBytes());
}
} // namespace

QStringList TCarregaGanhadores::Origem(bool pComFoto) {
    QStringList sql{QStringLiteral("  FROM sorteio s"),
                    QStringLiteral("  LEFT JOIN premio p ON p.pre_codigo = s.pre_codigo"),
                    QStringLiteral("  LEFT JOIN cupomsorteio c ON c.cps_codigo = s.cps_codgan")};
    // Without pComFoto the alias f does not exist, so a select list used with Origem(false) must
    // not name f's columns.
    if (pComFoto)
        sql << QStringLiteral("  LEFT JOIN fotopes f ON f.pes_codigo = c.pes_codigo");
    // The LEFT JOINs keep a draw whose prize or coupon row is missing. The WHERE keeps only draws
    // that have a winning coupon. Two draws with the same date come out higher code first.
    sql << QStringLiteral("  WHERE s.cps_codgan IS NOT NULL")
        << QStringLiteral("  ORDER BY s.sor_data DESC, s.sor_codigo DESC");
    return sql;
}

// qMax keeps the FIRST count from going negative: pMaximo -3 gives FIRST 0.
TCarregaGanhadores::TCarregaGanhadores(int pMaximo) : fQry(Dm().GetQuery()) {
    // The pictures' version and length travel with the row, the pictures themselves only
    // when they are read; so a refresh of an unchanged screen reads no picture at all.
    fQry->SQL() = QStringList{QStringLiteral("SELECT FIRST %1 s.sor_codigo, s.sor_data, s.sor_tipo, s.sor_status")
                                  .arg(qMax(0, pMaximo)),
                              QStringLiteral("     , s.pre_codigo, p.pre_descricao, p.pre_imagem"),
                              QStringLiteral("     , p.rdb$record_version AS pre_versao"),
                              QStringLiteral("     , OCTET_LENGTH(p.pre_imagem) AS pre_tamanho"),
                              QStringLiteral("     , c.cps_nome, c.pes_codigo, f.fps_foto"),
                              QStringLiteral("     , f.rdb$record_version AS fps_versao"),
                              QStringLiteral("     , OCTET_LENGTH(f.fps_foto) AS fps_tamanho")} +
                  Origem(true);
    // Entry i of fGanhadores comes from row i, and PedirImagens relies on that to find a row
    // again; the query is left open for it.
    for (fQry->Open(); !fQry->Eof(); fQry->Next())
        fGanhadores << Ler(*fQry);
}

TGanhadorExibido TCarregaGanhadores::Ler(const TQuery& pLinha) {
    auto campo = [&pLinha](const char* pNome) { return pLinha.FieldByName(QLatin1StringView(pNome)); };
    // The draw names its winner and its type itself, so the screen says what the draw says.
    TSorteio sorteio;
    // Only these fields and the coupon's name are set, and ganhador() and GetTipoString() are read
    // from this record, so the texts match those of the draw's own class.
    sorteio.SetCodigo(campo("sor_codigo").AsInteger());
    sorteio.SetData(campo("sor_data").AsDateTime());
    sorteio.SetTipo(campo("sor_tipo").AsInteger());
    sorteio.SetStatus(campo("sor_status").AsInteger());
    sorteio.Cupom->SetNome(campo("cps_nome").AsString());

    TGanhadorExibido g;
    g.sorteio = sorteio.Codigo();
    g.data = sorteio.Data();
    g.ganhador = sorteio.ganhador();
    g.textoSorteio = QStringLiteral("Ganhador do Sorteio ") + sorteio.GetTipoString() + QStringLiteral(" de ") +
                     sorteio.Data().toString(QStringLiteral("dd/MM/yyyy"));
    g.premio = campo("pre_codigo").AsInteger();
    g.descricao = campo("pre_descricao").AsString();
    g.marcaPremio = Marca(pLinha, "pre_versao", "pre_tamanho");
    // A length of 0 counts as no picture, so an empty picture is never requested.
    g.premioComImagem = g.marcaPremio.second > 0;
    g.pessoa = campo("pes_codigo").AsInteger();
    g.marcaFoto = Marca(pLinha, "fps_versao", "fps_tamanho");
    g.comFoto = g.marcaFoto.second > 0;
    return g;
}

// The entry's own flags decide what is requested; the row supplies only the bytes.
void TCarregaGanhadores::PedirImagens(int pIndice, TCacheImagens& pPremios, TCacheImagens& pFotos) {
    const TGanhadorExibido& g = fGanhadores.at(pIndice);
    // First and then MoveBy(pIndice) land on the row read into entry pIndice: entry 2 is First
    // plus two steps.
    fQry->First();
    fQry->MoveBy(pIndice);
    if (g.premioComImagem)
        Pedir(*fQry, "pre_imagem", g.premio, g.marcaPremio, pPremios);
    if (g.comFoto)
        Pedir(*fQry, "fps_foto", g.pessoa, g.marcaFoto, pFotos);
}
