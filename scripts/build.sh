#!/usr/bin/env bash
# Configures and builds into ./build (or $ZOR_BUILD_DIR).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$racine/build}
# ccache, when the machine has it, shares compiled objects between build trees.
lanceur=()
if command -v ccache >/dev/null 2>&1; then
  lanceur=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanceur[@]}" "$@"
cmake --build "$build" -j "${ZOR_JOBS:-$(nproc)}"
