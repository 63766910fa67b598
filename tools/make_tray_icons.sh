#!/usr/bin/env bash
# Makes the language indicator's small icons (16 x 16, 16 colours) in resources/tray/:
# a letter for the script (T Tamil, I the other Indic scripts, L other languages) on
# blue while typing goes to every application, on green while it goes to one.
# Run by hand after a change; the icons are kept in the repository.
set -euo pipefail
out="$(dirname "$0")/../resources/tray"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
make() {  # name letter colour
  /usr/bin/convert -size 16x16 "xc:$3" -font "$font" -pointsize 13 -fill white -gravity center \
    -annotate +0+0 "$2" -colors 16 -depth 4 "ico:$out/$1.ico"
}
make tam_global T '#1f4fbf'
make tam_single T '#1f8f3f'
make ol_global L '#1f4fbf'
make ol_single L '#1f8f3f'
make indic_global I '#1f4fbf'
make indic_single I '#1f8f3f'
