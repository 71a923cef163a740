#!/usr/bin/env bash
# kvex-devdb makes a database that isql-fb reads, owned by the program's user, with every
# table and column the program uses, and with demo rows in them; with forced writes on, in a
# data folder it makes when missing, and writable by no one outside the owner and group.
set -euo pipefail
devdb=$1
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
export FIREBIRD_LOCK="$pasta/lock"
banco="$pasta/dados/demo.fdb"
"$devdb" "$banco"
if "$devdb" "$banco" 2>/dev/null; then
  echo "kvex-devdb overwrote an existing file" >&2; exit 1
fi
for f in "$banco" "$pasta/dados"; do
  modo=$(stat -c %a "$f")
  [[ "$modo" == *0 ]] || { echo "$f is open to other users (mode $modo)" >&2; exit 1; }
done
fbstat -h "$banco" | grep -q "Attributes.*force write" || { echo "forced writes are off" >&2; exit 1; }
consulta() { printf '%s\n' "$1" | isql-fb -q -ch UTF8 -u SORTEIO "$banco" | tr -s ' \n' ' '; }
dono=$(consulta "SELECT DISTINCT TRIM(RDB\$OWNER_NAME) FROM RDB\$RELATIONS;")
[[ "$dono" == *" SORTEIO "* && "$dono" != *"SYSDBA"* ]] || { echo "owner: $dono" >&2; exit 1; }
esperado="apto.apt_codigo apto.apt_numero cfg.cfg_emailconfrec cfg.cfg_emailremetente cfg.cfg_portasmtp
cfg.cfg_smtp cfg.cfg_smtplg cfg.cfg_smtppw cfg.cfg_smtpssl
cidade.cid_codigo cidade.cid_descri cidade.pai_codigo cidade.uf_codigo configuracaovalor.con_nome
configuracaovalor.con_valor cupomsorteio.cid_codigo cupomsorteio.cps_aptonum cupomsorteio.cps_codigo
cupomsorteio.cps_data cupomsorteio.cps_datacheckin cupomsorteio.cps_datarg cupomsorteio.cps_documento
cupomsorteio.cps_email cupomsorteio.cps_endereco cupomsorteio.cps_fone1 cupomsorteio.cps_fone2
cupomsorteio.cps_nome cupomsorteio.cps_usuarg cupomsorteio.cps_usuckinnome cupomsorteio.cta_codigo
cupomsorteio.esa_codigo cupomsorteio.pes_codigo cupomsorteio.psh_codigo estadoap.apt_codigo
estadoap.esa_ativo estadoap.esa_codigo estadoap.esa_estado estadoap.esa_usuarg fotopes.fps_foto
fotopes.pes_codigo hotel.cid_codigo hotel.hot_emailconf hotel.hot_fone1 hotel.hot_nome pais.pai_codigo
pais.pai_descri peshosp.cta_codigo peshosp.esa_codigo peshosp.pes_codigo peshosp.psh_acompa
peshosp.psh_ativo peshosp.psh_codigo peshosp.psh_datain peshosp.psh_dataou peshosp.psh_horain
pessoa.cid_codigo pessoa.pes_cnpjf pessoa.pes_codigo pessoa.pes_email pessoa.pes_endere pessoa.pes_fax
pessoa.pes_fonece pessoa.pes_foneco pessoa.pes_fonere pessoa.pes_nome premio.pre_codigo premio.pre_datarg
premio.pre_descricao premio.pre_imagem premio.pre_usuarg sorteio.cps_codgan sorteio.pre_codigo
sorteio.sor_ano sorteio.sor_automatico sorteio.sor_codigo sorteio.sor_data sorteio.sor_datarg
sorteio.sor_mes sorteio.sor_pretirado sorteio.sor_status sorteio.sor_tipo sorteio.sor_usuarg
uf.uf_codigo uf.uf_descricao usuario.pfl_codigo usuario.usu_codigo usuario.usu_desapz
usuario.usu_desavi usuario.usu_nome usuario.usu_senha cfgsorteio.cst_codigo cfgsorteio.cst_instrucao
cfgsorteio.cst_slogan cfgsorteio.cst_nomepromocao cfgsorteio.cst_tmpatuasorteio
cfgsorteio.cst_nomeresponsavel cfgsorteio.cst_emailresponsavel cfgsorteio.cst_servidor
cfgsorteio.cst_ocultarcamposvazios cfgsorteio.cst_textocupom cfgsorteio.cst_exibirdadoscontacupom
cfgsorteio.cst_impapenaspricupom cfgsorteio.cst_gerarcupomacompanhante"
colunas=$(consulta "SELECT LOWER(TRIM(RDB\$RELATION_NAME)) || '.' || LOWER(TRIM(RDB\$FIELD_NAME)) FROM RDB\$RELATION_FIELDS WHERE RDB\$SYSTEM_FLAG = 0;")
for c in $esperado; do
  [[ "$c" == *_nao ]] && continue
  [[ "$colunas" == *" $c "* ]] || { echo "missing column $c" >&2; exit 1; }
done
geradores=$(consulta "SELECT TRIM(RDB\$GENERATOR_NAME) FROM RDB\$GENERATORS WHERE RDB\$SYSTEM_FLAG = 0;")
for g in GEN_CUPOMSORTEIO GEN_PREMIO GEN_SORTEIO; do
  [[ "$geradores" == *" $g "* ]] || { echo "missing generator $g" >&2; exit 1; }
done
for t in hotel pais uf cidade usuario apto pessoa fotopes estadoap peshosp cupomsorteio premio sorteio cfg cfgsorteio configuracaovalor; do
  n=$(consulta "SELECT COUNT(*) FROM $t;" | grep -o '[0-9]\+' | tail -1)
  [[ "$n" -gt 0 ]] || { echo "no demo rows in $t" >&2; exit 1; }
done
hotel=$(consulta "SELECT hot_nome FROM hotel;")
[[ "$hotel" == *"Pôr do Sol"* ]] || { echo "hotel name: $hotel" >&2; exit 1; }
# Text columns of CHARACTER SET NONE hold the hotel product's WIN1252 bytes ("ô" is F4).
none="$pasta/dados/none.fdb"
"$devdb" --charset-none "$none" >/dev/null
bytes=$(printf '%s\n' "SELECT CAST(hot_nome AS VARCHAR(100) CHARACTER SET OCTETS) FROM hotel;" | isql-fb -q -u SORTEIO "$none" | tr -s ' \n' ' ')
[[ "$bytes" == *"50F472"* ]] || { echo "hotel name in the NONE database: $bytes" >&2; exit 1; }
cs=$(printf '%s\n' "SELECT f.RDB\$CHARACTER_SET_ID FROM RDB\$RELATION_FIELDS r JOIN RDB\$FIELDS f ON f.RDB\$FIELD_NAME = r.RDB\$FIELD_SOURCE WHERE r.RDB\$RELATION_NAME = 'PESSOA' AND r.RDB\$FIELD_NAME = 'PES_NOME';" | isql-fb -q -u SORTEIO "$none" | tr -s ' \n' ' ')
[[ "$cs" == *" 0 "* ]] || { echo "pes_nome's character set in the NONE database: $cs" >&2; exit 1; }
echo "demo database ok"
