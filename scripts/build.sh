#!/usr/bin/env bash
# Configures and builds into ./build (or $ZOR_BUILD_DIR).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$racine/build}
cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j "$(nproc)"
