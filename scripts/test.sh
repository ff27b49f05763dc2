#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/install-deps.sh"
bash "$racine/scripts/build.sh" -DZOR_TESTS=ON -DZOR_BENCHMARKS=ON
build=${ZOR_BUILD_DIR:-$racine/build}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${ZOR_JOBS:-$(nproc)}" --timeout 600
