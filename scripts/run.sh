#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZOR NX.
# On a new build tree only the program and its tools are built (no tests, no
# benchmarks); a tree that scripts/test.sh has configured keeps its tests and
# benchmarks, so the two commands work in either order.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$racine/build}
bash "$racine/scripts/install-deps.sh"
options=()
[ -f "$build/CMakeCache.txt" ] || options=(-DZOR_TESTS=OFF -DZOR_BENCHMARKS=OFF)
bash "$racine/scripts/build.sh" "${options[@]}"
exec "$build/app/zornx" "$@"
