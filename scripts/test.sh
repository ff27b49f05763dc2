#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: under French,
# the users' language (a decimal comma: Qt takes it from LC_ALL even where the
# machine lacks the French locale data), and under C. A study, a workbook or
# a number box must not depend on the machine's language.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/install-deps.sh"
bash "$racine/scripts/build.sh" -DZOR_TESTS=ON -DZOR_BENCHMARKS=ON
build=${ZOR_BUILD_DIR:-$racine/build}
cd "$build"
statut=0
for langue in fr_FR.UTF-8 C.UTF-8; do
    echo "== Tests sous LC_ALL=$langue"
    LC_ALL=$langue LANG=$langue QT_QPA_PLATFORM=offscreen \
        ctest --output-on-failure -j "${ZOR_JOBS:-$(nproc)}" --timeout 600 || statut=1
done
exit $statut
