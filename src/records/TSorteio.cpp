/*
 * Maps a draw row to and from the "sorteio" table and runs a draw, by lot or by a typed coupon.
 * Both runs read the valid coupons from ScriptCuponsValidos, take the run lock when the draw has a
 * prize, fill a TAtaSorteio from the draw's state before it changes, and hand both to Realizar.
 * Realizar marks the draw as run, writes it with Editar, loads the winner into Cupom and writes
 * the record, all through the same query and so the same transaction. On failure it restores the
 * draw's fields and rethrows.
 */
#include "records/TSorteio.h"

#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "records/TAtaSorteio.h"
#include "records/TSorteador.h"
#include "records/TTabelasSorteio.h"
#include "util/TApi.h"
#include "util/TRelogio.h"

#include <array>

namespace {
// Indexed by the TTipo and TStatus codes, so the order here must follow the enum values.
const std::array<const char*, 3> kTipos = {"Diário", "Mensal", "Anual"};
const std::array<const char*, 3> kStatus = {"À Realizar", "Realizado", "Cancelado"};
// Editar lists these after sor_codigo, and Valores yields the values of every entry after sor_data
// in the same order; reordering one side without the other writes values into the wrong columns.
const char* const kColunas[] = {"sor_data",   "sor_mes",        "sor_ano",      "sor_tipo",
                                "cps_codgan", "pre_codigo",     "sor_datarg",   "sor_usuarg",
                                "sor_status", "sor_automatico", "sor_pretirado"};

// A code outside 0..2, such as -1 or 3, gives an empty text rather than failing.
QString Texto(const std::array<const char*, 3>& pTextos, int pCodigo) {
    return pCodigo >= 0 && pCodigo < int(pTextos.size()) ? QString::fromUtf8(pTextos[size_t(pCodigo)])
                                                         : QString();
}

// Only an exact match changes the code: "diário" in lower case returns pAtual unchanged.
int CodigoDoTexto(const std::array<const char*, 3>& pTextos, const QString& pTexto, int pAtual) {
    for (size_t i = 0; i < pTextos.size(); ++i)
        if (pTexto == QString::fromUtf8(pTextos[i]))
            return int(i);
    return pAtual;
}

QString Inteiro(int pValor) {
    return TSQL::ToStr(qint64(pValor), false);
}
} // namespace

QString TSorteio::TextoTipo(int pTipo) {
    return Texto(kTipos, pTipo);
}
QString TSorteio::TextoStatus(int pStatus) {
    return Texto(kStatus, pStatus);
}

// The coupon gets this record's query so that it reads in the draw's transaction; Limpar then sets
// every field to its default.
TSorteio::TSorteio(TQuery* pQry) : TBase2(pQry) {
    Cupom = std::make_unique<TCupomSorteio>(Qry());
    Limpar();
}

// Only the code is set; the other fields keep Limpar's defaults until SetaClasseDB loads them.
TSorteio::TSorteio(int pSorCodigo, TQuery* pQry) : TSorteio(pQry) {
    sor_codigo = pSorCodigo;
}

TSorteio::TSorteio(int pSorCodigo, int pTipo, int pPremio, int pUsuaRG, const QDateTime& pData,
                   bool pAutomatico, TQuery* pQry)
    : TSorteio(pQry) {
    sor_codigo = pSorCodigo;
    sor_data = pData;
    AtualizarMesAno();
    // An unknown type, such as 5, falls back to daily.
    sor_tipo = pTipo >= tpDiario && pTipo <= tpAnual ? pTipo : tpDiario;
    pre_codigo = pPremio;
    sor_status = stARealizar;
    sor_dataRG = TRelogio::Agora();
    sor_usuarg = pUsuaRG;
    sor_automatico = pAutomatico;
}

// Built as daily first; a text that matches no type leaves it daily.
TSorteio::TSorteio(int pSorCodigo, int pPremio, int pUsuaRG, const QString& pTipo, const QDateTime& pData,
                   bool pAutomatico, TQuery* pQry)
    : TSorteio(pSorCodigo, tpDiario, pPremio, pUsuaRG, pData, pAutomatico, pQry) {
    SetTipoString(pTipo);
}

// The prize and the coupon go first: they hold queries in the draw's transaction.
TSorteio::~TSorteio() {
    premioI.reset();
    Cupom.reset();
}

QString TSorteio::Condicao() const {
    return QStringLiteral("WHERE sor_codigo = %1").arg(sor_codigo);
}

// Month and year follow sor_data: a date in March gives sor_mes 3.
void TSorteio::AtualizarMesAno() {
    sor_mes = sor_data.date().month();
    sor_ano = sor_data.date().year();
}

void TSorteio::Limpar() {
    TBase2::Limpar();
    sor_codigo = 0;
    // A new draw is due today at midnight.
    sor_data = QDateTime(TRelogio::Hoje(), QTime(0, 0));
    AtualizarMesAno();
    sor_tipo = tpDiario;
    pre_codigo = 0;
    cps_codgan = 0;
    sor_status = stARealizar;
    sor_dataRG = TRelogio::Agora();
    sor_usuarg = 0;
    sor_automatico = true;
    sor_pretirado = false;
    premioI.reset();
}

void TSorteio::SetaClasseDB(const TQuery& pDS) {
    TBase2::SetaClasseDB(pDS);
    auto campo = [&pDS](const char* pNome) { return pDS.FieldByName(QLatin1StringView(pNome)); };
    sor_codigo = campo("sor_codigo").AsInteger();
    sor_data = campo("sor_data").AsDateTime();
    sor_mes = campo("sor_mes").AsInteger();
    sor_ano = campo("sor_ano").AsInteger();
    sor_tipo = campo("sor_tipo").AsInteger();
    pre_codigo = campo("pre_codigo").AsInteger();
    cps_codgan = campo("cps_codgan").AsInteger();
    sor_status = campo("sor_status").AsInteger();
    sor_dataRG = campo("sor_datarg").AsDateTime();
    sor_usuarg = campo("sor_usuarg").AsInteger();
    // Flags are stored as integers; any value other than 1 reads as false.
    sor_automatico = campo("sor_automatico").AsInteger() == 1;
    sor_pretirado = campo("sor_pretirado").AsInteger() == 1;
}

// A winner code of 0 or below is written as null, so a draw without winner stores no coupon.
QStringList TSorteio::Valores() const {
    return {Inteiro(sor_mes),
            Inteiro(sor_ano),
            Inteiro(sor_tipo),
            cps_codgan > 0 ? QString::number(cps_codgan) : QStringLiteral("null"),
            Inteiro(pre_codigo),
            TSQL::ToStr(sor_dataRG, QStringLiteral("NULL")),
            Inteiro(sor_usuarg),
            Inteiro(sor_status),
            TSQL::ToStr(sor_automatico),
            TSQL::ToStr(sor_pretirado)};
}

void TSorteio::Editar() {
    if (pre_codigo <= 0)
        return;
    // The new code is kept in the record, so later calls update the same row instead of inserting
    // another.
    if (sor_codigo == 0)
        sor_codigo = Dm().GetCod(QStringLiteral("SELECT GEN_ID(GEN_SORTEIO, 1) FROM rdb$database")).toInt();
    // UPDATE OR INSERT … MATCHING on the code lets the same statement create the row or overwrite
    // it.
    QStringList sql{QStringLiteral("UPDATE OR INSERT INTO ") + Tabela() + QStringLiteral(" ("),
                    QStringLiteral("sor_codigo")};
    for (const char* coluna : kColunas)
        sql << QStringLiteral(", ") + QLatin1StringView(coluna);
    sql << QStringLiteral(") VALUES (") << Inteiro(sor_codigo)
        << QStringLiteral(", ") + TSQL::ToStr(sor_data, QStringLiteral("NULL"));
    for (const QString& valor : Valores())
        sql << QStringLiteral(", ") + valor;
    sql << QStringLiteral(") MATCHING (sor_codigo)");
    TQuery* q = Qry();
    // The query may still be open from a coupon search, so it is closed before its text is
    // replaced.
    q->Close();
    q->SQL() = sql;
    q->ExecSQL();
}

void TSorteio::Incluir() {
    TBase2::Incluir();
    Editar();
}

QString TSorteio::GetTipoString() const {
    return TextoTipo(sor_tipo);
}
QString TSorteio::GetStatusString() const {
    return TextoStatus(sor_status);
}
void TSorteio::SetTipoString(const QString& pTipo) {
    sor_tipo = CodigoDoTexto(kTipos, pTipo, sor_tipo);
}
void TSorteio::SetStatusString(const QString& pStatus) {
    sor_status = CodigoDoTexto(kStatus, pStatus, sor_status);
}

QString TSorteio::ganhador() const {
    if (sor_status != stRealizado)
        return {};
    // After a run with winner 0, Realizar has cleared the coupon, so the name is empty and the
    // no-winner text is shown.
    const QString nome = Cupom->Nome();
    return nome.isEmpty() ? QStringLiteral("SEM GANHADOR - NÃO HAVIA CUPONS VÁLIDOS") : nome;
}

TPeriodoSorteio TSorteio::Periodo() const {
    return {sor_tipo, sor_data.date(), sor_mes, sor_ano};
}

QStringList TSorteio::ScriptCuponsValidos() const {
    return TCandidatosSorteio::Script(Periodo());
}

void TSorteio::PrepararExecucao() {
    // The tables come first because the lock row lives in one of them; the lock is taken on the
    // draw's own query so it is held until the draw's transaction ends.
    TTabelasSorteio::Garantir(*Qry()->Database());
    TTabelasSorteio::TravarExecucao(*Qry());
}

void TSorteio::PrepararAta(TAtaSorteio& pAta) const {
    pAta.sor_codigo = sor_codigo;
    pAta.ata_tipo = sor_tipo;
    pAta.ata_automatico = sor_automatico;
    // Only a daily draw names its day; month and year are recorded for every type.
    if (sor_tipo == tpDiario)
        pAta.ata_dia = sor_data.date();
    pAta.ata_mes = sor_mes;
    pAta.ata_ano = sor_ano;
    pAta.ata_dataprevista = sor_data;
    pAta.ata_computador = TApi::NomeComputador();
    // The record names the planned date, so callers must fill it before Realizar replaces sor_data
    // with the moment of the run.
    pAta.ata_usuario = fUsuarioExecucao.isEmpty() ? TAtaSorteio::kAutomatico : fUsuarioExecucao;
}

void TSorteio::Realizar(int pVencedor, TAtaSorteio& pAta) {
    // The fields changed below are saved so that any exception thrown later leaves the draw in
    // memory as it was.
    const QDateTime dataAntes = sor_data;
    const int vencedorAntes = cps_codgan;
    const int statusAntes = sor_status;
    sor_data = TRelogio::Agora();
    cps_codgan = pVencedor;
    sor_status = stRealizado;
    try {
        Editar();
        if (!Gravavel())
            return;
        Cupom->SetCodigo(pVencedor);
        // Winner 0 clears the coupon instead of loading a missing row.
        if (pVencedor > 0)
            Cupom->Carregar();
        else
            Cupom->Limpar();
        pAta.cps_codgan = pVencedor;
        // Read after sor_status became stRealizado; before that ganhador would return empty.
        pAta.ata_ganhador = ganhador().trimmed();
        pAta.Editar();
    } catch (...) {
        sor_data = dataAntes;
        cps_codgan = vencedorAntes;
        sor_status = statusAntes;
        throw;
    }
}

// The candidates are read in ascending number so that the list, and its hash in the
// record, can be rebuilt later; the pick is an index into that list.
int TSorteio::SorteioAutomatico() {
    // A draw that will not be written neither creates the tables nor takes the lock.
    if (Gravavel())
        PrepararExecucao();
    const TCandidatosSorteio candidatos = TCandidatosSorteio::Ler(*Qry(), ScriptCuponsValidos());
    // With no candidates Indice returns 0, so the record holds index 0 and a count of 0.
    const int indice = TSorteador::Indice(candidatos.Quantidade());
    const int vencedor = candidatos.Codigo(indice);
    TAtaSorteio ata(Qry());
    PrepararAta(ata);
    ata.ata_candidatos = candidatos.Quantidade();
    ata.ata_hash = candidatos.Hash();
    ata.ata_indice = indice;
    ata.ata_fonte = TSorteador::Fonte();
    Realizar(vencedor, ata);
    return vencedor;
}

int TSorteio::BuscarCupomValido(int pCpsCodigo) {
    TQuery* q = Qry();
    q->Close();
    // The valid-coupon script is narrowed to the typed number; the query is left open here and
    // closed by the next use of the same query.
    q->SQL() = ScriptCuponsValidos() << QStringLiteral("AND cps_codigo = %1").arg(pCpsCodigo);
    q->Open();
    q->FetchAll();
    q->First();
    return q->FieldByName(QStringLiteral("cps_codigo")).AsInteger();
}

// Checked once before the lock, so that a coupon refused at once holds nothing, and again
// under it: another desk may have drawn it since it was typed.
bool TSorteio::SorteioManual(int pCpsCodigo) {
    const auto valido = [this, pCpsCodigo] {
        const int achado = BuscarCupomValido(pCpsCodigo);
        // The found code must also equal the typed one, so a typed 0 fails even when no row
        // matches.
        return achado > 0 && achado == pCpsCodigo;
    };
    if (!valido())
        return false;
    // Only a draw with a prize takes the lock and checks again; without one the first check
    // decides.
    if (Gravavel()) {
        PrepararExecucao();
        if (!valido())
            return false;
    }
    TAtaSorteio ata(Qry());
    PrepararAta(ata);
    ata.ata_cupomdigitado = pCpsCodigo;
    ata.ata_cupomvalido = true;
    Realizar(pCpsCodigo, ata);
    return true;
}

bool TSorteio::ValidarCupom(int pCpsCodigo) {
    // Overwrites the draw's winner code with the code found, 0 when the coupon is not valid.
    cps_codgan = BuscarCupomValido(pCpsCodigo);
    return Encontrado(pCpsCodigo);
}

// No coupon is numbered 0: an empty number typed by the operator finds no row and must
// not count as a valid winner.
bool TSorteio::Encontrado(int pCpsCodigo) const {
    return cps_codgan > 0 && pCpsCodigo == cps_codgan;
}
