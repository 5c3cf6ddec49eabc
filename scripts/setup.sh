#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Kaldren: installs the packages it needs, builds
# a Release into build/, and installs the per-user settings key the way an installer
# would (the program reads it but never creates it). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-private-dev libqwt-qt5-dev libqt5svg5-dev  # SVG pictures
  libgtest-dev libgmock-dev libbenchmark-dev
  libgsf-1-dev libzip-dev libpugixml-dev libxlsxwriter-dev  # the Excel readers; the writer for the load benchmark
  python3 python3-numpy python3-scipy python3-openpyxl
  xvfb xauth fonts-dejavu-core
  clang-format
  tzdata  # the time zones of a table's local times
  xdg-utils  # help pages open in the desktop's browser
  poppler-utils  # pdftoppm, to look at the PDF the print tests leave in build/screenshots
  python3-pandas  # tools/make_csv_fixtures.py writes the delimited text fixtures with it
  dpkg-dev  # dpkg-shlibdeps: the .deb's Depends
  desktop-file-utils shared-mime-info strace  # the install test: entry, file types, files opened
)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# KALDREN_WERROR=ON makes every warning an error in build/ (CI sets it); unset, the tree
# keeps what it was configured with.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release ${KALDREN_WERROR:+"-DKALDREN_WERROR=$KALDREN_WERROR"}
# KALDREN_JOBS caps the parallel build jobs (default: every core).
cmake --build build -j "${KALDREN_JOBS:-$(nproc)}"

# The settings key, with every option at its design state and English as the language
# (the installed program's launcher runs the same script for each user).
./scripts/create_settings_key.sh
