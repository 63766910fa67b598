#!/usr/bin/env bash
# Makes the language indicator's small icons in resources/tray/: a letter for the
# script (T Tamil, I the other Indic scripts, L other languages) on blue while typing
# goes to every application, on green while it goes to one. Each icon carries artwork
# for the small-icon sizes of 100 %, 125 %, 150 % and 200 % (16, 20, 24 and 32 pixels),
# so that the notification area never scales one: 32 bits a pixel (colour and opacity)
# at 20, 24 and 32 pixels, which every system that scales its screen draws as they are
# (Wine drew the bottom quarter of a 16-colour 24-pixel picture as stripes), and 16
# colours at 16 pixels, for the oldest systems too.
# Run by hand after a change; the icons are kept in the repository.
set -euo pipefail
out="$(dirname "$0")/../resources/tray"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
# The letter's size for each picture's size (13 points at 16 pixels).
sizes=(16:13 20:16 24:19 32:26)
make() {  # name letter colour
  local pictures=() size points
  for entry in "${sizes[@]}"; do
    size=${entry%%:*} points=${entry#*:}
    local depth=(-alpha set -depth 8)
    [ "$size" = 16 ] && depth=(-colors 16 -depth 4)
    pictures+=("(" -size "${size}x${size}" "xc:$3" -font "$font" -pointsize "$points" -fill white -gravity center
      -annotate +0+0 "$2" "${depth[@]}" ")")
  done
  /usr/bin/convert "${pictures[@]}" "ico:$out/$1.ico"
}
make tam_global T '#1f4fbf'
make tam_single T '#1f8f3f'
make ol_global L '#1f4fbf'
make ol_single L '#1f8f3f'
make indic_global I '#1f4fbf'
make indic_single I '#1f8f3f'

# The program's own icon (resources/kovira.ico, also the tray's main icon) keeps its drawn 32
# and 16 pixel pictures; its 20 and 24 pixel ones are the 32 pixel picture made smaller, so
# that 125 % and 150 % do not show a picture the system scaled itself.
program_icon() {
  local ico="$out/../kovira.ico" work
  work="$(mktemp -d)"
  /usr/bin/convert "$ico[0]" "$work/32.png"
  /usr/bin/convert "$ico[$(($(/usr/bin/identify "$ico" | wc -l) - 1))]" "$work/16.png"
  for size in 24 20; do /usr/bin/convert "$work/32.png" -filter Lanczos -resize "${size}x${size}" "$work/$size.png"; done
  /usr/bin/convert "$work/32.png" "$work/24.png" "$work/20.png" "$work/16.png" -define icon:format=bmp "ico:$ico"
  rm -rf "$work"
}
program_icon
