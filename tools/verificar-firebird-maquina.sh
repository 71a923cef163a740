#!/usr/bin/env bash
# Guards the machine's own Firebird across a test run: the machine may host the hotel's
# server, and the suite must neither stop it nor change its logins.
#   antes <file>               records the state: the process listening on 3050 (pid and
#                              start time) and a digest of every login in the machine's
#                              security database (names, password verifiers, flags)
#   antes-se-ausente <file>    records it only when the last record found no Firebird
#                              installed (the install step may have just added it)
#   depois <file>              fails when the state differs from the record
# The logins are read from a copy of the security database through the embedded engine,
# so the check itself never connects to the service nor writes the file.
set -euo pipefail
acao=${1:-}
arquivo=${2:-}
[[ -n "$arquivo" ]] || { echo "usage: $0 antes|antes-se-ausente|depois <file>" >&2; exit 2; }

# Where the machine's server keeps its logins.
banco_seguranca() {
  local conf=/etc/firebird/3.0/firebird.conf valor=""
  [[ -f "$conf" ]] && valor=$(sed -n 's/^[[:space:]]*SecurityDatabase[[:space:]]*=[[:space:]]*//p' "$conf" | tail -1)
  echo "${valor:-/var/lib/firebird/3.0/system/security3.fdb}"
}

# "pid start-time" of whatever listens on TCP 3050, or "none" (read from /proc, so that
# it needs no tool the install step might add in between).
servico() {
  local inode id=""
  inode=$(awk '$4 == "0A" && $2 ~ /:0BEA$/ { print $10; exit }' /proc/net/tcp /proc/net/tcp6 2>/dev/null)
  if [[ -n "$inode" ]]; then
    id=$(find /proc/[0-9]*/fd -lname "socket:\[$inode\]" 2>/dev/null | head -1 | cut -d/ -f3)
  fi
  if [[ -z "$id" ]]; then
    echo none
    return
  fi
  echo "$id $(readlink "/proc/$id/exe") $(cut -d' ' -f22 "/proc/$id/stat")"
}

logins() {
  local banco
  banco=$(banco_seguranca)
  if [[ ! -f "$banco" ]] || ! command -v isql-fb >/dev/null; then
    echo "none"
    return
  fi
  local tmp
  tmp=$(mktemp -d)
  cp "$banco" "$tmp/copia.fdb"
  local consulta="SELECT PLG\$USER_NAME, PLG\$VERIFIER, PLG\$SALT, PLG\$ACTIVE, PLG\$FIRST, PLG\$LAST
    FROM PLG\$SRP ORDER BY 1;"
  local lista
  lista=$(echo "$consulta" | FIREBIRD_LOCK="$tmp/lock" isql-fb -q -bail -user SYSDBA "$tmp/copia.fdb" 2>&1) || {
    rm -rf "$tmp"
    echo "unreadable: $lista" >&2
    return 1
  }
  rm -rf "$tmp"
  local nomes
  nomes=$(echo "$lista" | awk 'NF && $1 !~ /^(PLG\$|=)/ { print $1 }' | paste -sd, -)
  echo "$(echo "$lista" | sha256sum | cut -c1-16) ${nomes}"
}

estado() {
  echo "service: $(servico)"
  echo "logins: $(logins)"
}

case "$acao" in
antes)
  estado >"$arquivo"
  sed 's/^/machine Firebird before the tests: /' "$arquivo"
  ;;
antes-se-ausente)
  if grep -qx "logins: none" "$arquivo" 2>/dev/null; then
    estado >"$arquivo"
    sed 's/^/machine Firebird after the install step: /' "$arquivo"
  fi
  ;;
depois)
  agora=$(estado)
  if [[ "$agora" != "$(cat "$arquivo")" ]]; then
    echo "The machine's Firebird changed during the tests:" >&2
    diff <(cat "$arquivo") <(echo "$agora") >&2 || true
    exit 1
  fi
  echo "machine Firebird unchanged: $(echo "$agora" | paste -sd';' -)"
  ;;
*)
  echo "usage: $0 antes|antes-se-ausente|depois <file>" >&2
  exit 2
  ;;
esac
