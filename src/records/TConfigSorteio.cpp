/*
 * Loads and saves the promotion's settings, held by the single TConfigSorteio instance.
 * GetInstance builds that instance and fills it through Carregar, which reads the one cfgsorteio
 * row through the instance's query and the display switch from this computer's KVEX.INI. Setters
 * only mark the instance changed. Salvar then writes through Gravar, which upserts the row as key
 * 1, writes the INI and commits, rolling back when it catches a failure. kColunas fixes the column
 * order shared by the SELECT and the write, so ScriptSalvar's values must follow that same order.
 */
#include "records/TConfigSorteio.h"

#include "db/EBancoDados.h"
#include "db/TCaminho.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TSQL.h"
#include "db/TTransacao.h"
#include "util/TApi.h"

#include <iterator>
#include <stdexcept>

namespace {
// Section and key in KVEX.INI for the display switch, the only setting kept per computer.
const QString kSecao = QStringLiteral("SORTEIO");
const QString kDisplay = QStringLiteral("DISPLAY");
// Column order shared by Carregar's SELECT and ScriptSalvar's column list. ScriptSalvar's value
// list follows the same order, so a new column must be added to both at the same position.
const char* const kColunas[] = {"cst_instrucao",         "cst_slogan",
                                "cst_nomepromocao",      "cst_tmpatuasorteio",
                                "cst_nomeResponsavel",   "cst_emailResponsavel",
                                "cst_servidor",          "cst_ocultarcamposvazios",
                                "cst_textocupom",        "cst_exibirdadoscontacupom",
                                "cst_impapenaspricupom", "cst_gerarcupomacompanhante"};

// Every text column is written as a literal built by TSQL::ToStr with these same arguments.
QString Texto(const QString& pValor) {
    return TSQL::ToStr(pValor, false, 0, false);
}

// Keeps the failed statement's cause from reaching a user who was only told it failed.
void Desfazer(TQuery* pQry) {
    // Rolls back only when the query has a transaction still open. A database error from the
    // rollback itself is swallowed, so Salvar still just returns false.
    try {
        if (pQry->Transaction() && pQry->Transaction()->InTransaction())
            pQry->Transaction()->Rollback();
    } catch (const EBancoDados&) {
    }
}
} // namespace

// Null until GetInstance first succeeds, and null again after LiberarDaMemoria.
std::unique_ptr<TConfigSorteio> TConfigSorteio::fInstancia;

// Takes its query from the data module and keeps it for all of the instance's reads and writes.
TConfigSorteio::TConfigSorteio() : qry(Dm().GetQuery()) {}

TConfigSorteio::~TConfigSorteio() = default;

TConfigSorteio& TConfigSorteio::GetInstance() {
    // Kept only once read: an instance left at its defaults by a failed read (the server
    // away) would stand for the stored settings, and no draw server among them, until the
    // program ended.
    if (!fInstancia) {
        auto instancia = std::make_unique<TConfigSorteio>();
        // If Carregar throws, the instance is destroyed here and fInstancia stays null, so the
        // next call tries to read again.
        instancia->Carregar();
        fInstancia = std::move(instancia);
    }
    return *fInstancia;
}

void TConfigSorteio::LiberarDaMemoria() {
    // Moving the instance into a local destroys it when the function returns and leaves fInstancia
    // null, so the next GetInstance reloads it from the database.
    std::unique_ptr<TConfigSorteio> instancia = std::move(fInstancia);
}

void TConfigSorteio::Carregar() {
    // The row is read without the key: the table holds one row.
    QStringList sql{QStringLiteral("SELECT"), QString::fromLatin1(kColunas[0])};
    for (size_t i = 1; i < std::size(kColunas); ++i)
        sql << QStringLiteral(", ") + QLatin1StringView(kColunas[i]);
    sql << QStringLiteral("FROM cfgsorteio");
    // The same query is reused, so it is closed before its SQL is replaced.
    qry->Close();
    qry->SQL() = sql;
    qry->Open();
    auto campo = [this](const char* pNome) { return qry->FieldByName(QLatin1StringView(pNome)); };
    // A flag counts as on only when its column holds 1; any other value reads as off.
    auto chave = [&campo](const char* pNome) { return campo(pNome).AsInteger() == 1; };
    cst_instrucao = campo("cst_instrucao").AsString();
    cst_slogan = campo("cst_slogan").AsString();
    cst_nomePromocao = campo("cst_nomepromocao").AsString();
    cst_tmpAtuaSorteio = campo("cst_tmpatuasorteio").AsInteger();
    cst_nomeResponsavel = campo("cst_nomeResponsavel").AsString();
    cst_emailResponsavel = campo("cst_emailResponsavel").AsString();
    cst_servidor = campo("cst_servidor").AsString();
    cst_ocultarCamposVazios = chave("cst_ocultarcamposvazios");
    cst_textocupom = campo("cst_textocupom").AsString();
    cst_exibirDadosContaCupom = chave("cst_exibirdadoscontacupom");
    cst_impApenasPriCupom = chave("cst_impapenaspricupom");
    cst_gerarCupomAcompanhante = chave("cst_gerarcupomacompanhante");
    qry->Close();
    // The display switch comes from this computer's KVEX.INI, not from the shared row.
    cst_abrirDisplay = TIni::ReadBool(TCaminho::IniKVEX(), kSecao, kDisplay, false, true);
    // The placeholder text stands in for an empty server name. If the settings are saved, the
    // placeholder is what goes into the row.
    if (cst_servidor.isEmpty())
        cst_servidor = QStringLiteral("Não definido!");
}

QStringList TConfigSorteio::ScriptSalvar() const {
    // UPDATE OR INSERT with MATCHING on cst_codigo always targets key 1. It updates the one row,
    // or creates it when the table is empty.
    QStringList sql{QStringLiteral("UPDATE OR INSERT INTO"), QStringLiteral("cfgsorteio ( cst_codigo")};
    for (const char* coluna : kColunas)
        sql << QStringLiteral(", ") + QLatin1StringView(coluna);
    sql << QStringLiteral(")") << QStringLiteral("VALUES ( ") + TSQL::ToStr(qint64(1), false);
    // Same order as kColunas: the fourth value is the refresh time, and the four flags go through
    // TSQL::ToStr's bool form.
    const QStringList valores{Texto(cst_instrucao),
                              Texto(cst_slogan),
                              Texto(cst_nomePromocao),
                              TSQL::ToStr(qint64(cst_tmpAtuaSorteio), false),
                              Texto(cst_nomeResponsavel),
                              Texto(cst_emailResponsavel),
                              Texto(cst_servidor),
                              TSQL::ToStr(cst_ocultarCamposVazios),
                              Texto(cst_textocupom),
                              TSQL::ToStr(cst_exibirDadosContaCupom),
                              TSQL::ToStr(cst_impApenasPriCupom),
                              TSQL::ToStr(cst_gerarCupomAcompanhante)};
    for (const QString& valor : valores)
        sql << QStringLiteral(", ") + valor;
    sql << QStringLiteral(")") << QStringLiteral("MATCHING (cst_codigo)");
    return sql;
}

// The order is statement, then INI, then commit. A failed INI write throws before the commit, so
// Salvar's rollback also undoes the row.
void TConfigSorteio::Gravar() {
    qry->Close();
    qry->SQL() = ScriptSalvar();
    qry->ExecSQL();
    if (!TIni::Write(TCaminho::IniKVEX(), kSecao, kDisplay, cst_abrirDisplay))
        throw std::runtime_error("settings file not written");
    qry->Transaction()->Commit();
}

bool TConfigSorteio::Salvar() {
    // With nothing changed, the database is not touched and the result is true.
    if (!alterado)
        return true;
    try {
        Gravar();
        return true;
    } catch (const std::exception&) {
        Desfazer(qry.get());
        return false;
    }
}

// True only when the saved server name equals this computer's name exactly.
bool TConfigSorteio::IsServidor() const {
    return cst_servidor == TApi::NomeComputador();
}
