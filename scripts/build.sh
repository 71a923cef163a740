#!/usr/bin/env bash
# Configures build/ once and builds the given targets (all when none). ccache keeps
# rebuilds short. KVEX_CMAKE_ARGS adds options at configure time.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout let ccache reuse objects across clones (CI builds a fresh one).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
if [[ ! -f build/build.ninja || -n "${KVEX_CMAKE_ARGS:-}" ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KVEX_CMAKE_ARGS:-} >/dev/null
fi
ninja -C build "$@"
