#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Does nothing when they are all present already.
set -euo pipefail
paquets=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-gtk-platformtheme qt6-translations-l10n
  libzip-dev libpugixml-dev libfontconfig-dev zlib1g-dev sqlite3 libsqlite3-dev
  libharfbuzz-dev libfribidi-dev libharfbuzz-bin
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  qpdf poppler-utils python3 python3-openpyxl python3-pil libreoffice-calc-nogui python3-uno
  fonts-dejavu-core fonts-liberation fonts-crosextra-carlito fonts-droid-fallback
  fonts-lohit-deva fonts-tlwg-loma-ttf
)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation : ${manquants[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
