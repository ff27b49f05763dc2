#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZOR NX.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/install-deps.sh"
bash "$racine/scripts/build.sh" -DZOR_TESTS=OFF -DZOR_BENCHMARKS=OFF
exec "${ZOR_BUILD_DIR:-$racine/build}/app/zornx" "$@"
