#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZOR NX.
# The program, its drivers and its benchmarks are built; on a new build tree
# the tests are left out, and a tree that scripts/test.sh has configured keeps
# them, so the two commands work in either order.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$racine/build}
bash "$racine/scripts/install-deps.sh"
options=(-DZOR_BENCHMARKS=ON)
[ -f "$build/CMakeCache.txt" ] || options+=(-DZOR_TESTS=OFF)
bash "$racine/scripts/build.sh" "${options[@]}"
exec "$build/app/zornx" "$@"
