/*
 * Holds the whole schema as one DDL script and turns it into single statements. Comandos splits
 * the script where a statement's semicolon ends a line and drops the blank pieces. CriarBanco
 * creates the database file, then runs those statements one at a time through one query on one
 * transaction, committing after each. The script's order is the order of creation, so a table
 * named in a REFERENCES clause or an index always comes before the statement that names it, as
 * cupomsorteio and premio come before sorteio.
 */
#include "db/TEsquema.h"

#include "db/TConexao.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"

namespace {
// Text columns are sized for what the desk windows accept; switches are 1/0 integers.
const char* const kEsquema = R"SQL(
CREATE TABLE pais (
  pai_codigo INTEGER NOT NULL PRIMARY KEY,
  pai_descri VARCHAR(60));
CREATE TABLE uf (
  uf_codigo VARCHAR(2) NOT NULL PRIMARY KEY,
  uf_descricao VARCHAR(60));
CREATE TABLE cidade (
  cid_codigo INTEGER NOT NULL PRIMARY KEY,
  cid_descri VARCHAR(60),
  uf_codigo VARCHAR(2),
  pai_codigo INTEGER);
CREATE TABLE hotel (
  hot_codigo INTEGER NOT NULL PRIMARY KEY,
  hot_nome VARCHAR(100),
  hot_fone1 VARCHAR(20),
  hot_emailconf VARCHAR(100),
  cid_codigo INTEGER);
CREATE TABLE cfg (
  cfg_codigo INTEGER NOT NULL PRIMARY KEY,
  cfg_smtp VARCHAR(100),
  cfg_smtplg VARCHAR(100),
  cfg_smtppw VARCHAR(100),
  cfg_portasmtp INTEGER,
  cfg_smtpssl SMALLINT DEFAULT 0,
  cfg_emailconfrec SMALLINT DEFAULT 0,
  cfg_emailremetente VARCHAR(100));
CREATE TABLE configuracaovalor (
  con_nome VARCHAR(60) NOT NULL PRIMARY KEY,
  con_valor VARCHAR(255));
CREATE TABLE usuario (
  usu_codigo INTEGER NOT NULL PRIMARY KEY,
  pfl_codigo INTEGER,
  usu_nome VARCHAR(60),
  usu_senha VARCHAR(20),
  usu_desavi NUMERIC(15,2),
  usu_desapz NUMERIC(15,2));
CREATE TABLE pessoa (
  pes_codigo INTEGER NOT NULL PRIMARY KEY,
  cid_codigo INTEGER,
  pes_nome VARCHAR(100),
  pes_endere VARCHAR(150),
  pes_fonere VARCHAR(20),
  pes_foneco VARCHAR(20),
  pes_fonece VARCHAR(20),
  pes_fax VARCHAR(20),
  pes_email VARCHAR(100),
  pes_cnpjf VARCHAR(20));
CREATE TABLE fotopes (
  pes_codigo INTEGER NOT NULL PRIMARY KEY,
  fps_foto BLOB SUB_TYPE 0);
CREATE TABLE apto (
  apt_codigo INTEGER NOT NULL PRIMARY KEY,
  apt_numero VARCHAR(10));
CREATE TABLE estadoap (
  esa_codigo INTEGER NOT NULL PRIMARY KEY,
  apt_codigo INTEGER,
  esa_usuarg INTEGER,
  esa_estado CHAR(1),
  esa_ativo SMALLINT DEFAULT 1);
CREATE TABLE peshosp (
  psh_codigo INTEGER NOT NULL PRIMARY KEY,
  esa_codigo INTEGER,
  pes_codigo INTEGER,
  cta_codigo INTEGER,
  psh_datain DATE,
  psh_horain TIME,
  psh_dataou DATE,
  psh_ativo SMALLINT DEFAULT 1,
  psh_acompa SMALLINT DEFAULT 0);
CREATE INDEX ix_peshosp_esa ON peshosp (esa_codigo);
CREATE TABLE cupomsorteio (
  cps_codigo INTEGER NOT NULL PRIMARY KEY,
  cps_data DATE,
  cps_nome VARCHAR(100),
  cps_fone1 VARCHAR(20),
  cps_fone2 VARCHAR(20),
  cps_email VARCHAR(100),
  cps_endereco VARCHAR(150),
  cid_codigo INTEGER,
  pes_codigo INTEGER,
  psh_codigo INTEGER,
  esa_codigo INTEGER,
  cps_usuarg INTEGER,
  cps_datarg DATE,
  cps_usuckinnome VARCHAR(60),
  cps_documento VARCHAR(20),
  cps_aptonum VARCHAR(10),
  cps_datacheckin TIMESTAMP,
  cta_codigo INTEGER);
CREATE INDEX ix_cupomsorteio_esa ON cupomsorteio (esa_codigo);
CREATE INDEX ix_cupomsorteio_data ON cupomsorteio (cps_data);
CREATE TABLE premio (
  pre_codigo INTEGER NOT NULL PRIMARY KEY,
  pre_descricao VARCHAR(200),
  pre_imagem BLOB SUB_TYPE 0,
  pre_datarg DATE,
  pre_usuarg INTEGER);
CREATE TABLE sorteio (
  sor_codigo INTEGER NOT NULL PRIMARY KEY,
  sor_data TIMESTAMP,
  sor_mes SMALLINT,
  sor_ano SMALLINT,
  sor_tipo SMALLINT,
  cps_codgan INTEGER REFERENCES cupomsorteio (cps_codigo),
  pre_codigo INTEGER REFERENCES premio (pre_codigo),
  sor_datarg TIMESTAMP,
  sor_usuarg INTEGER,
  sor_status SMALLINT,
  sor_automatico SMALLINT,
  sor_pretirado SMALLINT);
CREATE INDEX ix_sorteio_status ON sorteio (sor_status, sor_data);
CREATE TABLE cfgsorteio (
  cst_codigo INTEGER NOT NULL PRIMARY KEY,
  cst_instrucao VARCHAR(255),
  cst_slogan VARCHAR(255),
  cst_nomepromocao VARCHAR(60),
  cst_tmpatuasorteio INTEGER,
  cst_nomeResponsavel VARCHAR(60),
  cst_emailResponsavel VARCHAR(100),
  cst_servidor VARCHAR(60),
  cst_ocultarcamposvazios SMALLINT,
  cst_textocupom VARCHAR(255),
  cst_exibirdadoscontacupom SMALLINT,
  cst_impapenaspricupom SMALLINT,
  cst_gerarcupomacompanhante SMALLINT);
CREATE GENERATOR GEN_CUPOMSORTEIO;
CREATE GENERATOR GEN_PREMIO;
CREATE GENERATOR GEN_SORTEIO;
)SQL";
} // namespace

// Splitting on ";\n" and not on ";" alone keeps each CREATE TABLE whole, since its columns are
// separated by commas and only the closing ");" ends a line; the split consumes the semicolon
// itself, so the items carry none.
QStringList TEsquema::Comandos() {
    QStringList comandos;
    // The script starts with a line break and ends with ";\n", so the first piece is trimmed down
    // to its statement and the last piece is empty and skipped: one item per CREATE, from CREATE
    // TABLE pais to CREATE GENERATOR GEN_SORTEIO.
    for (const QString& c : QString::fromUtf8(kEsquema).split(QStringLiteral(";\n")))
        if (!c.trimmed().isEmpty())
            comandos << c.trimmed();
    return comandos;
}

void TEsquema::CriarBanco(TConexao& pConexao, const QString& pCharSet) {
    // The file is created first, so the transaction and query below are made on the new database.
    pConexao.CriarBanco(pCharSet);
    TTransacao ddl(&pConexao);
    // Declared after ddl so it is destroyed first: the query's destructor closes it and
    // unregisters it from the transaction, which must still exist at that point.
    TQuery q(&pConexao, &ddl);
    for (const QString& comando : Comandos()) {
        // Assigning the text replaces the previous command, so each one is prepared anew; with no
        // parameters, ExecSQL frees the statement again after running it.
        q.SQL() = QStringList{comando};
        q.ExecSQL();
        // DDL must be committed before a later statement can use what it made.
        ddl.Commit();
    }
}
