#!/usr/bin/env bash
# Installs what Sorteio KVEX needs to build, run and test on Debian 12. Only missing
# packages are installed, so a second run costs a second; only then is root needed.
set -euo pipefail

PACOTES=(
  g++ cmake ninja-build ccache pkg-config git dpkg-dev file
  qt6-base-dev libgl-dev fonts-dejavu-core
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
  libcurl4-openssl-dev ca-certificates libcups2-dev libsimpleini-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wine qt6-translations-l10n
)
# Services and tools the test suite starts: a Firebird server, an SMTP server, CUPS.
PACOTES_TESTE=(firebird3.0-server python3-aiosmtpd openssl cups cups-client cups-bsd)

if [[ "${1:-}" == "--testes" ]]; then
  PACOTES+=("${PACOTES_TESTE[@]}")
fi

faltando=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltando+=("$p")
  fi
done

if ((${#faltando[@]})) && [[ $(id -u) != 0 ]]; then
  echo "Faltam pacotes: ${faltando[*]}" >&2
  echo "Instale-os como root: sudo bash scripts/install-deps.sh${1:+ $1}" >&2
  exit 1
fi
if ((${#faltando[@]})); then
  echo "Instalando: ${faltando[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${faltando[@]}" >/dev/null
fi
# The Debian server package starts the machine's Firebird service at install, on port 3050.
# It is left alone: it may be the hotel's own server, and the test suite runs a private one.
