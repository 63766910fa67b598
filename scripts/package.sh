#!/usr/bin/env bash
# Makes the release zip for Windows users: dist/Kovira-<version>.zip with the 32-bit
# Kovira++.exe, its data tree Kuvo\ (with the glyph lister under Kuvo\kuvoyel\execs\Mirlan\),
# License.txt and ReadMe.txt, unpacked as they stand (no top folder).
# The version is the one the program's version resource is made from.
# Usage: scripts/package.sh [--no-build] [--out DIR]
#   --no-build  package what build/windows holds (the build must be current)
#   --out DIR   where the zip goes (default: dist/ in the repository)
# Prints the zip's path on its last line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

build=1
out="$KOVIRA_ROOT/dist"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build="" ;;
    --out) out="${2:?--out needs a folder}"; shift ;;
    *) kv_die "package" "unknown argument '$1' (--no-build, --out DIR)" ;;
  esac
  shift
done

command -v zip >/dev/null || kv_die "package" "zip is not installed (run scripts/setup.sh)"
command -v i686-w64-mingw32-strip >/dev/null || kv_die "package" "the MinGW-w64 tools are not installed (run scripts/setup.sh)"
[ -n "$build" ] && "$KOVIRA_ROOT/scripts/build.sh" package

tree="$KOVIRA_BUILD/windows"
bin="$tree/bin"
[ -f "$bin/Kovira++.exe" ] || kv_die "package" "no $bin/Kovira++.exe (run scripts/build.sh package)"
[ -f "$bin/$KV_GLYPH_LISTER" ] || kv_die "package" "no glyph lister $bin/$KV_GLYPH_LISTER (run scripts/build.sh package)"

# The version resource is built from this header (cmake/version.h.rc.in).
version_header="$tree/generated/kovira/version.h.rc"
version="$(sed -n 's/^#define KOVIRA_RC_VERSION_STRING "\(.*\)"$/\1/p' "$version_header" 2>/dev/null || true)"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || kv_die "package" "no version in $version_header"

data="$KOVIRA_ROOT/data/Kuvo"
licence="Kuvo/License/License.txt"
[ -f "$data/${licence#Kuvo/}" ] || kv_die "package" "no licence at data/$licence"

stage="$(mktemp -d "${TMPDIR:-/tmp}/kovira-package.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Kovira"
root="$stage/Kovira"

# The programs without their debug information (the build keeps it; Release builds strip
# it with -s): Kovira++.exe is then 4.5 MB instead of 19 MB. Their link time stamp becomes
# the last commit's time, as do the zip's entries' times.
epoch="$(git -C "$KOVIRA_ROOT" log -1 --format=%ct 2>/dev/null || true)"
[ -n "$epoch" ] || epoch=1767225600
strip_to() { SOURCE_DATE_EPOCH="$epoch" i686-w64-mingw32-strip -o "$2" "$1" || kv_die "package" "could not strip $1"; }
strip_to "$bin/Kovira++.exe" "$root/Kovira++.exe"
# The data tree as shipped, from data/Kuvo: never the build's installed copy, where a run of
# the program keeps its settings, lists and notes (cmake/InstallDataTree.cmake).
(cd "$data" && find . -type f -print0) | while IFS= read -r -d '' f; do
  f="${f#./}"
  mkdir -p "$root/Kuvo/$(dirname "$f")"
  cp -p "$data/$f" "$root/Kuvo/$f"
done
mkdir -p "$root/$(dirname "$KV_GLYPH_LISTER")"
strip_to "$bin/$KV_GLYPH_LISTER" "$root/$KV_GLYPH_LISTER"
cp "$data/${licence#Kuvo/}" "$root/License.txt"

# A short readme for Windows users: plain text with CR LF line ends.
sed 's/$/\r/' >"$root/ReadMe.txt" <<EOT
Kovira++ $version

Type Tamil and twelve other Indian scripts in any Windows application.

Installing
  Unpack this zip into a folder of your own (for example Documents\\Kovira)
  and keep Kovira++.exe beside its data folder Kuvo. Nothing else is installed:
  the settings are kept in Kuvo\\Verur Erirer Ivori, so the folder must be one
  you can write to (not Program Files).

Starting
  Double-click Kovira++.exe. Its main window opens and its icon appears in the
  notification area.

Typing
  Click into the program you want to type in and press Ctrl+Alt+K, the global
  hotkey: Tamil typing is on with the first keyboard of the list (a note says
  "Tamil Typing ON"). Type vaNakkam and a space to get the Tamil word for
  "welcome". Press Ctrl+Alt+K again to switch typing off. The hotkey can be
  changed in the main window's Hotkey frame.

Choosing a keyboard (an LFK: language, font encoding, keyboard layout)
  - click its row in the main window's grid;
  - or in the LFKs floater (the main window's "Show LFKs Floater" button), a
    small window that stays on top; click the row again to stop typing;
  - or press PrtScr and then the keyboard's digit; PrtScr 0 switches typing
    off. A screenshot tool that takes PrtScr for itself stops this;
  - or use the menu of the notification-area icon.
  "Reorder the above LKFs" in the main window sets the list's order and digits.

Tools
  The main window's Tools menu opens the transliteration pads, the Reverse
  Transliterator, the Tamil font-encoding converter, the Sanskrit-letter
  colouriser, the Unicode viewer, the URL normaliser and the font viewers.

Your settings
  Kovira++ keeps its settings, your keyboard list and your notes in the Kuvo
  folder beside it. Unpacking a newer version over this folder replaces
  them: keep a copy of Kuvo first, or unpack it into a folder of its own.

What is in the zip
  Kovira++.exe   the program (32-bit; runs on 32-bit and 64-bit Windows 7 and later)
  Kuvo\\          its keymaps, settings, help texts and tools' files
  License.txt    the licence (also in Kuvo\\License)
  ReadMe.txt     this file

Removing
  Exit Kovira++ from its tray menu and delete the folder.
EOT

# Reproducible: the commit's time on every entry, sorted entries, no Unix extra fields.
stamp="$(TZ=UTC date -d "@$epoch" +%Y%m%d%H%M.%S)"
find "$root" -exec env TZ=UTC touch -h -t "$stamp" {} +
mkdir -p "$out"
zip_path="$(cd "$out" && pwd)/Kovira-$version.zip"
rm -f "$zip_path"
(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$zip_path") \
  || kv_die "package" "zip failed"
kv_log "package: $(du -h "$zip_path" | cut -f1) $zip_path ($(unzip -Z1 "$zip_path" | wc -l) files)"
echo "$zip_path"
