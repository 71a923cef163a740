/*
 * Audits a run draw by loading its record and comparing it with the database as it stands now.
 * Every check appends an OK or FALHA line through Achado, which also ANDs the outcome into
 * confere, so a single failure fails the whole audit. The checks run in order: the draw's status
 * and winner first; then either the rebuilt candidate list for an automatic run or the typed
 * coupon for a manual one; then winners across all draws. Every check shares the caller's query
 * and leaves it closed.
 */
#include "records/TAuditoriaSorteio.h"

#include "db/TQuery.h"
#include "records/TAtaSorteio.h"
#include "records/TCandidatosSorteio.h"

namespace {
void Achado(TAuditoriaSorteio::TResultado& r, bool pConfere, const QString& pTexto) {
    r.linhas << (pConfere ? QStringLiteral("OK    ") : QStringLiteral("FALHA ")) + pTexto;
    // confere starts true and, once false, stays false.
    r.confere = r.confere && pConfere;
}

void ConferirSorteio(TQuery& q, const TAtaSorteio& pAta, TAuditoriaSorteio::TResultado& r) {
    q.Close();
    q.SQL() = QStringList{QStringLiteral("SELECT sor_status, COALESCE(cps_codgan, 0) FROM sorteio WHERE sor_codigo = %1")
                              .arg(pAta.sor_codigo)};
    q.Open();
    const bool existe = !q.Eof();
    const int status = q.Fields(0).AsInteger();
    const int ganhador = q.Fields(1).AsInteger();
    q.Close();
    // Status 1 counts as run. COALESCE turns a missing winner into 0, so a draw without a winner
    // matches a record whose winner is 0. Status and ganhador are relied on only when the row
    // exists.
    Achado(r, existe && status == 1 && ganhador == pAta.cps_codgan,
           existe ? QStringLiteral("O sorteio está como realizado com o cupom ganhador %1 (registro: %2).")
                        .arg(status == 1 ? QString::number(ganhador) : QStringLiteral("- (status %1)").arg(status))
                        .arg(pAta.cps_codgan)
                  : QStringLiteral("O sorteio não existe mais na tabela de sorteios."));
}

void ConferirCandidatos(TQuery& q, const TAtaSorteio& pAta, TAuditoriaSorteio::TResultado& r) {
    // The recorded order rebuilds the list as it stood at the run. Winners of this draw and of
    // later ones count as candidates again, while winners of earlier draws stay out.
    const TCandidatosSorteio candidatos =
        TCandidatosSorteio::Ler(q, TCandidatosSorteio::Script(pAta.Periodo(), pAta.ata_ordem));
    Achado(r, candidatos.Quantidade() == pAta.ata_candidatos,
           QStringLiteral("Cupons candidatos refeitos: %1 (registro: %2).")
               .arg(candidatos.Quantidade())
               .arg(pAta.ata_candidatos));
    const QString hash = candidatos.Hash();
    Achado(r, hash == pAta.ata_hash,
           QStringLiteral("SHA-256 dos candidatos: %1 (registro: %2).").arg(hash, pAta.ata_hash));
    // With no candidates there is no index to check. Codigo returns 0 for an index out of range.
    if (pAta.ata_candidatos > 0)
        Achado(r, candidatos.Codigo(pAta.ata_indice) == pAta.cps_codgan,
               QStringLiteral("O índice %1 da lista refeita é o cupom %2 (ganhador registrado: %3).")
                   .arg(pAta.ata_indice)
                   .arg(candidatos.Codigo(pAta.ata_indice))
                   .arg(pAta.cps_codgan));
}

// Reports one FALHA for each coupon that won more than one draw. Only when there is none does it
// add a single OK line.
void ConferirGanhadoresUnicos(TQuery& q, TAuditoriaSorteio::TResultado& r) {
    q.Close();
    q.SQL() = QStringList{QStringLiteral("SELECT cps_codgan, COUNT(*) FROM sorteio WHERE cps_codgan IS NOT NULL"),
                          QStringLiteral("GROUP BY cps_codgan HAVING COUNT(*) > 1 ORDER BY cps_codgan")};
    bool algum = false;
    for (q.Open(); !q.Eof(); q.Next()) {
        algum = true;
        Achado(r, false, QStringLiteral("O cupom %1 ganhou %2 sorteios.").arg(q.Fields(0).AsInteger()).arg(q.Fields(1).AsInteger()));
    }
    q.Close();
    if (!algum)
        Achado(r, true, QStringLiteral("Nenhum cupom ganhou mais de um sorteio."));
}
} // namespace

TAuditoriaSorteio::TResultado TAuditoriaSorteio::Verificar(TQuery& pQry, int pSorCodigo) {
    TResultado r;
    TAtaSorteio ata(&pQry);
    // Without a record, a single FALHA is reported and every other check is skipped.
    if (!ata.Localizar(pSorCodigo)) {
        Achado(r, false, QStringLiteral("Não há registro do sorteio nº %1.").arg(pSorCodigo));
        return r;
    }
    r.linhas << QStringLiteral("Sorteio nº %1 (%2), realizado em %3 por %4 em %5.")
                    .arg(pSorCodigo)
                    .arg(ata.ata_automatico ? QStringLiteral("automático") : QStringLiteral("manual"),
                         ata.ata_momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), ata.ata_usuario,
                         ata.ata_computador);
    ConferirSorteio(pQry, ata, r);
    // A manual run passes only when the typed coupon was checked as valid and is the recorded
    // winner.
    if (ata.ata_automatico)
        ConferirCandidatos(pQry, ata, r);
    else
        Achado(r, ata.ata_cupomvalido && ata.ata_cupomdigitado == ata.cps_codgan,
               QStringLiteral("Cupom digitado %1, registrado como ganhador %2.").arg(ata.ata_cupomdigitado).arg(ata.cps_codgan));
    ConferirGanhadoresUnicos(pQry, r);
    return r;
}
