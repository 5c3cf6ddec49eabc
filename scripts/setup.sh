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
  xdg-utils  # help pages open in the desktop's browser
  poppler-utils  # pdftoppm, to look at the PDF the print tests leave in build/screenshots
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

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
# KALDREN_JOBS caps the parallel build jobs (default: every core).
cmake --build build -j "${KALDREN_JOBS:-$(nproc)}"

# The settings key, with every option at its design state and English as the language.
key_dir="${XDG_CONFIG_HOME:-$HOME/.config}/SoftWare"
key_file="$key_dir/Kaldren System.reg"
if [ ! -e "$key_file" ]; then
  mkdir -p "$key_dir"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n'
    printf '"Languages"="Eng"\r\n'
    for v in ScreenForm=1 HT=0 GraphLegend=1 Graph3D=0 PPLegend=0 PPPLegend=0 \
             5GRGraphsProperties=1 5GRTimeShow=1 GraphLineTypeThin=1 GraphLineTypeFat=0 \
             PPLineTypeThin=1 PPLineTypeFat=0 PPPLineTypeThin=1 PPPLineTypeFat=0 \
             5GraphsLineTypeThin=1 5GraphsLineTypeFat=0 PP2GS=0 PPP2GS=0; do
      printf '"%s"=dword:%08x\r\n' "${v%%=*}" "${v#*=}"
    done
  } > "$key_file"
  echo "Created the settings key $key_file"
fi
