/*
 * Maps a draw's record to the atasorteio table on top of TBase2. Limpar resets every field.
 * SetaClasseDB reads one row. Localizar loads a record by draw code after checking that the table
 * exists. Editar, which Incluir calls, inserts the record once: it first asks the server for the
 * next run order and the current timestamp, then writes a single INSERT. The Novo flag refuses a
 * second write, and a loaded record is not new. Texto and Periodo only render the values already
 * held.
 */
#include "records/TAtaSorteio.h"

#include "db/TQuery.h"
#include "db/TSQL.h"
#include "records/ESorteioRecusado.h"
#include "records/TSorteio.h"
#include "records/TTabelasSorteio.h"

namespace {
QString Inteiro(int pValor) { return TSQL::ToStr(qint64(pValor), false); }
QString Literal(const QString& pValor, int pTamanho) { return TSQL::ToStr(pValor, false, pTamanho); }
// Display text only, used by Texto, never placed into SQL.
QString Momento(const QDateTime& pValor) { return pValor.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
QString Data(const QDate& pValor) { return TSQL::ToStr(pValor, QStringLiteral("NULL")); }
QString DataHora(const QDateTime& pValor) { return TSQL::ToStr(pValor, QStringLiteral("NULL")); }

// The 19 names must stay in the same order as the 19 values built in Editar.
const char* const kColunas =
    "sor_codigo, ata_ordem, ata_tipo, ata_automatico, ata_dia, ata_mes, ata_ano, ata_dataprevista, ata_momento, "
    "ata_computador, ata_usuario, ata_candidatos, ata_hash, ata_indice, ata_fonte, ata_cupomdigitado, "
    "ata_cupomvalido, cps_codgan, ata_ganhador";
} // namespace

TAtaSorteio::TAtaSorteio(TQuery* pQry) : TBase2(pQry) { Limpar(); }

// sor_codigo is set after the delegated constructor's Limpar has zeroed it.
TAtaSorteio::TAtaSorteio(int pSorCodigo, TQuery* pQry) : TAtaSorteio(pQry) { sor_codigo = pSorCodigo; }

// Used by TBase2's Carregar. Excluir is overridden, so this condition never reaches a DELETE.
QString TAtaSorteio::Condicao() const { return QStringLiteral("WHERE sor_codigo = %1").arg(sor_codigo); }

void TAtaSorteio::Limpar() {
    // The base call sets Novo back to true. That reopens the record for a single insert.
    TBase2::Limpar();
    sor_codigo = ata_ordem = ata_tipo = ata_mes = ata_ano = 0;
    ata_automatico = true;
    ata_dia = {};
    ata_dataprevista = ata_momento = {};
    ata_computador.clear();
    ata_usuario.clear();
    ata_candidatos = ata_indice = ata_cupomdigitado = cps_codgan = 0;
    ata_hash.clear();
    ata_fonte.clear();
    ata_cupomvalido = false;
    ata_ganhador.clear();
    // A fresh search starts as not found until SetaClasseDB sees a row.
    fEncontrado = false;
}

void TAtaSorteio::SetaClasseDB(const TQuery& pDS) {
    // On an empty result the cleared values stay and Novo remains true.
    fEncontrado = !pDS.Eof();
    if (!fEncontrado)
        return;
    TBase2::SetaClasseDB(pDS);
    auto campo = [&pDS](const char* pNome) { return pDS.FieldByName(QLatin1StringView(pNome)); };
    sor_codigo = campo("sor_codigo").AsInteger();
    ata_ordem = campo("ata_ordem").AsInteger();
    ata_tipo = campo("ata_tipo").AsInteger();
    // Flags are stored as integers, and only 1 reads as true.
    ata_automatico = campo("ata_automatico").AsInteger() == 1;
    ata_dia = campo("ata_dia").AsDateTime().date();
    ata_mes = campo("ata_mes").AsInteger();
    ata_ano = campo("ata_ano").AsInteger();
    ata_dataprevista = campo("ata_dataprevista").AsDateTime();
    ata_momento = campo("ata_momento").AsDateTime();
    ata_computador = campo("ata_computador").AsString();
    ata_usuario = campo("ata_usuario").AsString();
    ata_candidatos = campo("ata_candidatos").AsInteger();
    // Trimmed so that it compares equal to the hash the audit recomputes.
    ata_hash = campo("ata_hash").AsString().trimmed();
    ata_indice = campo("ata_indice").AsInteger();
    ata_fonte = campo("ata_fonte").AsString();
    ata_cupomdigitado = campo("ata_cupomdigitado").AsInteger();
    ata_cupomvalido = campo("ata_cupomvalido").AsInteger() == 1;
    cps_codgan = campo("cps_codgan").AsInteger();
    ata_ganhador = campo("ata_ganhador").AsString();
}

bool TAtaSorteio::Localizar(int pSorCodigo) {
    Limpar();
    sor_codigo = pSorCodigo;
    // Without the table the SELECT is not attempted, and the answer is false.
    if (!TTabelasSorteio::AtaExiste(*Qry()))
        return false;
    Carregar();
    // Carregar reports nothing itself, so the flag set by SetaClasseDB tells whether a row came
    // back.
    return fEncontrado;
}

// The run order and the moment come from the database inside the run's transaction, while
// the run holds the lock that serialises runs: orders follow the order runs committed.
void TAtaSorteio::Editar() {
    // Novo is false after a load or after an earlier insert. Either way, a written record is never
    // replaced.
    if (!Novo())
        throw ESorteioRecusado(
            QStringLiteral("O registro do sorteio nº %1 já foi gravado e não pode ser alterado.").arg(sor_codigo));
    TQuery* q = Qry();
    q->Close();
    // COALESCE turns an empty table's NULL into 0, so the first record gets order 1. With orders 1
    // to 7 present, the next is 8. The timestamp is the server's clock, not this computer's.
    q->SQL() = QStringList{QStringLiteral("SELECT COALESCE(MAX(ata_ordem), 0) + 1, CURRENT_TIMESTAMP FROM atasorteio")};
    q->Open();
    ata_ordem = q->Fields(0).AsInteger();
    ata_momento = q->Fields(1).AsDateTime();
    q->Close();
    // An index is written only for an automatic run that had candidates. With 0 candidates nothing
    // was drawn, so the column gets NULL.
    const bool porIndice = ata_automatico && ata_candidatos > 0;
    // An automatic run fills the count, hash, index and source and leaves the typed coupon and its
    // check NULL. A manual run does the reverse. A winner code of 0 or less is written as NULL.
    q->SQL() = QStringList{
        QStringLiteral("INSERT INTO atasorteio (") + QLatin1StringView(kColunas) + QStringLiteral(") VALUES ("),
        QStringList{Inteiro(sor_codigo), Inteiro(ata_ordem), Inteiro(ata_tipo), TSQL::ToStr(ata_automatico),
                    Data(ata_dia), Inteiro(ata_mes), Inteiro(ata_ano), DataHora(ata_dataprevista),
                    DataHora(ata_momento), Literal(ata_computador, 60), Literal(ata_usuario, 100),
                    ata_automatico ? Inteiro(ata_candidatos) : QStringLiteral("NULL"),
                    ata_automatico ? Literal(ata_hash, 64) : QStringLiteral("NULL"),
                    porIndice ? Inteiro(ata_indice) : QStringLiteral("NULL"),
                    ata_automatico ? Literal(ata_fonte, 100) : QStringLiteral("NULL"),
                    ata_automatico ? QStringLiteral("NULL") : Inteiro(ata_cupomdigitado),
                    ata_automatico ? QStringLiteral("NULL") : TSQL::ToStr(ata_cupomvalido),
                    cps_codgan > 0 ? Inteiro(cps_codgan) : QStringLiteral("NULL"), Literal(ata_ganhador, 100)}
            .join(QStringLiteral(", ")),
        QStringLiteral(")")};
    q->ExecSQL();
    // From here on, Editar and Incluir on this object throw.
    SetNovo(false);
}

// TBase2::Incluir is not reached. Editar clears Novo itself once the INSERT succeeds.
void TAtaSorteio::Incluir() { Editar(); }

// Always throws, so TBase2's DELETE never runs for this table.
void TAtaSorteio::Excluir() {
    throw ESorteioRecusado(
        QStringLiteral("O registro do sorteio nº %1 é permanente e não pode ser excluído.").arg(sor_codigo));
}

TPeriodoSorteio TAtaSorteio::Periodo() const { return {ata_tipo, ata_dia, ata_mes, ata_ano}; }

// The lines differ by mode: an automatic run adds the count, hash, index and source, while a
// manual run adds the typed coupon and whether it checked.
QString TAtaSorteio::Texto() const {
    QStringList linhas{
        QStringLiteral("Sorteio nº %1 - %2, %3")
            .arg(sor_codigo)
            .arg(TSorteio::TextoTipo(ata_tipo), ata_automatico ? QStringLiteral("automático") : QStringLiteral("manual")),
        QStringLiteral("Período sorteado: ") + Periodo().Texto(),
        QStringLiteral("Data programada: ") + Momento(ata_dataprevista),
        QStringLiteral("Realizado em: ") + Momento(ata_momento) + QStringLiteral(" (relógio do servidor)"),
        QStringLiteral("Computador: ") + ata_computador,
        QStringLiteral("Usuário: ") + ata_usuario};
    if (ata_automatico) {
        linhas << QStringLiteral("Cupons candidatos: %1").arg(ata_candidatos)
               << QStringLiteral("SHA-256 dos candidatos: ") + ata_hash;
        // The range shows only with candidates. For example, 5 candidates with index 3 reads "3
        // (de 0 a 4)".
        if (ata_candidatos > 0)
            linhas << QStringLiteral("Índice sorteado: %1 (de 0 a %2)").arg(ata_indice).arg(ata_candidatos - 1);
        linhas << QStringLiteral("Fonte aleatória: ") + ata_fonte;
    } else {
        linhas << QStringLiteral("Cupom digitado: %1 (%2)")
                      .arg(ata_cupomdigitado)
                      .arg(ata_cupomvalido ? QStringLiteral("conferido: válido") : QStringLiteral("inválido"));
    }
    // A winner code of 0 or less reads "nenhum".
    linhas << (cps_codgan > 0 ? QStringLiteral("Cupom ganhador: %1").arg(cps_codgan)
                              : QStringLiteral("Cupom ganhador: nenhum"))
           << QStringLiteral("Ganhador: ") + ata_ganhador;
    return linhas.join(u'\n');
}
