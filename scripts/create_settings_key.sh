#!/bin/sh
# Creates the per-user settings key when it is absent, the way an installer would: every
# option at its design state and English as the language, so the first start reads a
# complete key and the language can be switched. The program reads the key but never
# creates it. Used by setup.sh for a build and by the installed launcher for each user.
# Safe to run again: an existing key is left as it is.
set -eu

# The same folder the program reads (a relative XDG_CONFIG_HOME is ignored).
case "${XDG_CONFIG_HOME:-}" in
  /*) base=$XDG_CONFIG_HOME ;;
  *)
    case "${HOME:-}" in
      /*) base=$HOME/.config ;;
      *) echo "No settings key: neither XDG_CONFIG_HOME nor HOME is an absolute path" >&2; exit 1 ;;
    esac
    ;;
esac
key_dir=$base/SoftWare
key_file="$key_dir/Kaldren System.reg"
[ -e "$key_file" ] && exit 0

mkdir -p "$key_dir"
# Written beside the key and renamed, so a full disk or a second start at the same
# moment never leaves a half-written key.
tmp=$(mktemp "$key_dir/.Kaldren System.reg.XXXXXX")
trap 'rm -f "$tmp"' EXIT
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n'
  printf '"Languages"="Eng"\r\n'
  for v in ScreenForm=1 HT=0 GraphLegend=1 Graph3D=0 PPLegend=0 PPPLegend=0 \
           5GRGraphsProperties=1 5GRTimeShow=1 GraphLineTypeThin=1 GraphLineTypeFat=0 \
           PPLineTypeThin=1 PPLineTypeFat=0 PPPLineTypeThin=1 PPPLineTypeFat=0 \
           5GraphsLineTypeThin=1 5GraphsLineTypeFat=0 PP2GS=0 PPP2GS=0 DarkCharts=0 ValueAxes=0; do
    printf '"%s"=dword:%08x\r\n' "${v%%=*}" "${v#*=}"
  done
} > "$tmp"
# As the program writes it: readable as the umask allows (mktemp makes it private).
chmod "$(printf '%o' $((0666 & ~$(umask))))" "$tmp"
if [ ! -e "$key_file" ]; then
  mv "$tmp" "$key_file"
  echo "Created the settings key $key_file"
fi
