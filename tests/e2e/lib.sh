# Helpers for end-to-end scenarios under Wine + Xvfb. Source from a scenario:
#   source "$(dirname "$0")/../lib.sh"
# Needs KV_BIN, the Windows build's bin folder (ctest sets it), and either a session
# (DISPLAY, WINEPREFIX: scripts/test.sh starts one) or KV_OWN_SESSION=1: the scenario
# then starts a display, a copy of the cached prefix and a wineserver of its own, so
# that scenarios run side by side, and stops them when it ends. Every wait has a
# timeout and a failure message; nothing waits a fixed time where a condition can be polled.
set -euo pipefail

: "${KV_BIN:?KV_BIN (the Windows bin folder) is not set; run scenarios through scripts/test.sh}"
KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
KV_TMP="$(mktemp -d "${TMPDIR:-/tmp}/kovira-e2e-$(basename "$0" .sh).XXXXXX")"
KV_OWN_SESSION="${KV_OWN_SESSION:-0}"
if [ "$KV_OWN_SESSION" = 1 ]; then
  source "$KV_ROOT/scripts/lib/wine.sh"
  trap 'kv_stop_wine_session; rm -rf "$KV_TMP"' EXIT
  kv_start_wine_session "$KV_TMP/session" >&2
fi
: "${DISPLAY:?no DISPLAY: run scenarios through scripts/test.sh, which starts a private Xvfb}"
: "${WINEPREFIX:?no WINEPREFIX: run scenarios through scripts/test.sh, which prepares a private prefix}"
KV_WINE="${KV_WINE:-$KV_ROOT/scripts/kvwine}"

KV_SCENARIO="$(basename "$0" .sh)"
KV_ARTIFACTS="${KV_ARTIFACTS:-$KV_BIN/../e2e-artifacts}"
mkdir -p "$KV_ARTIFACTS"
KV_PIDS=()

fail() {
  echo "FAIL [$KV_SCENARIO]: $*" >&2
  exit 1
}
step() { echo "-- $*" >&2; }

# Ends what this scenario started, and only that (its own session last).
kv_cleanup() {
  local pid
  for pid in "${KV_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${KV_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ "$KV_OWN_SESSION" = 1 ]; then kv_stop_wine_session; fi
  rm -rf "$KV_TMP"
}
trap kv_cleanup EXIT

# start_program EXE [ARGS...]: starts a Windows program of the build in the background.
start_program() {
  local exe="$1"; shift
  [ -f "$KV_BIN/$exe" ] || fail "program $exe was not built"
  (cd "$KV_BIN" && exec "$KV_WINE" "./$exe" "$@" </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  LAST_PID=$!
}

probe() { "$KV_WINE" "$KV_BIN/kvprobe.exe" "$@" </dev/null 2>>"$KV_ARTIFACTS/$KV_SCENARIO.probe.log"; }

# hook_probe ARGS...: kvprobe for the questions it asks inside the program through its
# hook DLL (menus, layouts, timers): a DLL loads only into a process of its own bitness,
# so these come from the program's own build (KV_PROGRAM_BIN: the 32-bit tree's bin
# folder when the 32-bit program runs beside the x86-64 twin's helpers).
hook_probe() {
  "$KV_WINE" "${KV_PROGRAM_BIN:-$KV_BIN}/kvprobe.exe" "$@" </dev/null 2>>"$KV_ARTIFACTS/$KV_SCENARIO.probe.log"
}

# pe_build EXE: which build a Windows program is, and how Wine runs it here.
pe_build() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case "$machine:${KV_WINE32_ROUTE:-}" in
    014c:qemu) echo "32-bit (i386), through qemu-i386" ;;
    014c:*) echo "32-bit (i386)" ;;
    8664:*) echo "x86-64 twin" ;;
    *) echo "unknown build (PE machine '$machine')" ;;
  esac
}

# deadline SECONDS: SECONDS times KV_DEADLINE_FACTOR (a whole number, 1 unless set): a
# program emulated through qemu-i386 starts and answers some three times slower, more on
# a busy machine, so its runs lengthen the waits (tests/e2e/package_zip.sh says by how much).
deadline() { echo $(( $1 * ${KV_DEADLINE_FACTOR:-1} )); }

# wait_window TITLE [SECONDS]: prints the X window id of the top-level window with exactly TITLE.
# Polls: a search can fail for a moment while other windows come and go.
# title_pattern PREFIX: a search pattern for window titles that begin with PREFIX as
# written; exact_title_pattern TITLE: for that title only.
title_pattern() { printf '^%s' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"; }
exact_title_pattern() { printf '%s$' "$(title_pattern "$1")"; }

wait_window() {
  local title="$1" secs id="" pattern deadline
  secs=$(deadline "${2:-30}")
  pattern=$(exact_title_pattern "$title")
  deadline=$((SECONDS + secs))
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --name "$pattern" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  fail "window '$title' did not appear within ${secs} s"
}

# wait_gone TITLE [SECONDS]
wait_gone() {
  probe wait-gone "$1" "$(( ${2:-20} * 1000 ))" || fail "window '$1' did not go away within ${2:-20} s"
}

# focus_window XID TITLE: gives the window the X focus and waits until Wine sees it in front.
# Wine makes a new window its foreground one by itself, before X has mapped it, and
# the X focus cannot go to a window that is not mapped yet: so the window must be
# viewable first, and the X focus is checked as well as Wine's foreground (keys go
# where the X focus is).
# When the X focus moves straight from one Wine program to another, Wine in the program
# losing it may set the desktop as foreground after the other one has taken the
# foreground: Wine then sees no window in front, and focusing the same window again
# sends no X event. So a retry first parks the X focus on the root window.
focus_window() {
  local id="$1" title="$2" tries deadline=$((SECONDS + $(deadline 20)))
  until xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; do
    [ $SECONDS -ge $deadline ] && fail "window '$title' was not mapped within 20 s"
    sleep 0.05
  done
  for tries in 1 2 3 4 5; do
    if [ "$tries" -gt 1 ]; then
      step "retry: '$title' not in front (X focus: $(xdotool getwindowfocus 2>/dev/null || true), window $id;" \
        "Wine sees: '$(probe foreground || true)'): focus again through the root window"
      xdotool windowfocus --sync "$(x_root_window)" 2>/dev/null || true
      sleep 0.2  # lets Wine take in the focus on the root window before the next change
    fi
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$id" ] || continue
    if probe wait-foreground "$title" 2000; then return 0; fi
  done
  fail "window '$title' did not come to the foreground (X focus: $(xdotool getwindowfocus 2>/dev/null || true)," \
    "window $id; Wine sees: '$(probe foreground || true)')"
}

x_root_window() { xwininfo -root | awk '/Window id:/ { print $4; exit }'; }

# window_box XID: "X Y WIDTH HEIGHT" of the window on the screen (xdotool's
# getwindowgeometry miscounts a window inside a window manager's frame).
window_box() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}

# x_frame XID: the window right under the root window that holds XID (the window
# manager's frame around it, or XID itself).
x_frame() {
  local w="$1" parent root
  root=$(x_root_window)
  while parent=$(xwininfo -tree -id "$w" | awk '/Parent window id:/ { print $4; exit }') && [ "$parent" != "$root" ]; do
    w=$parent
  done
  echo "$w"
}

# window_at_pointer: the top-level X window under the mouse pointer (decimal).
window_at_pointer() { xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }

# type_text TEXT: real X key events.
type_text() { xdotool type --delay "${KV_TYPE_DELAY:-40}" -- "$1"; }
press_keys() { xdotool key --delay 40 "$@"; }

# read_text TITLE: the exact text of that window's edit control (UTF-8).
read_text() { probe gettext "$1"; }

# win_path PATH: a Unix path as Wine's drive Z: names it.
win_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

# expect_text TITLE EXPECTED [SECONDS]: waits until the text equals EXPECTED (one
# kvprobe polls inside Wine; a window that comes late is waited for too).
expect_text() {
  local title="$1" expected="$2" secs got="" file="$KV_TMP/expected.txt"
  secs=$(deadline "${3:-10}")
  printf '%s' "$expected" >"$file"
  if got="$(probe wait-text "$title" "$(win_path "$file")" "$((secs * 1000))")"; then return 0; fi
  import -window root "$KV_ARTIFACTS/$KV_SCENARIO.expect-text-failed.png" 2>/dev/null || true
  fail "text of '$title' after ${secs} s: '$got' (expected '$expected'; Wine's foreground: '$(probe foreground || true)'," \
    "X focus: '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)')"
}

# dialog_text TITLE: the static texts of a dialog (message box), one per line.
dialog_text() { probe dialog-text "$1"; }
press_button() { probe press "$1" "$2" || fail "could not press '$2' in '$1'"; }

# screenshot XID NAME: a PNG of the window into the artefacts folder.
screenshot() {
  local id="$1" name="$2"
  xdotool windowraise "$id" 2>/dev/null || true
  import -window "$id" "$KV_ARTIFACTS/$name.png" 2>/dev/null || fail "screenshot $name failed"
  [ -s "$KV_ARTIFACTS/$name.png" ] || fail "screenshot $name is empty"
  step "screenshot: $KV_ARTIFACTS/$name.png"
}

# wait_exit PID [SECONDS]: waits for a started program to end.
wait_exit() {
  local pid="$1" secs deadline
  secs=$(deadline "${2:-20}")
  deadline=$((SECONDS + secs))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "process $pid did not end within ${secs} s"
    sleep 0.1
  done
}

TARGET_TITLE="Kovira Test Target"
# start_target: starts the test target and focuses it; prints nothing, sets TARGET_XID.
start_target() {
  start_program kvtarget.exe
  TARGET_PID=$LAST_PID
  TARGET_XID=$(wait_window "$TARGET_TITLE")
  focus_window "$TARGET_XID" "$TARGET_TITLE"
}

MAIN_TITLE="Kovira++ (nuvopelar) . Direct Tamil Typing (in a sole application even) . A potpourri of nifty Tools"

# kvword ARGS...: the scenarios' hand on the running stand-in word processor
# (tests/e2e/programs/standin_word/word_control.cpp); its reasons go to stderr.
kvword() { "$KV_WINE" "$KV_BIN/kvword.exe" "$@" </dev/null; }

# run FONT BOLD TEXT [FONTBI [LANGUAGE [COLOR]]]: one run line of the stand-in's
# document form, every field written as its dump writes it.
run() {
  printf 'run\tfont=%s\tfontbi=%s\tbold=%s\tboldbi=0\titalic=0\tcolor=%s\tlanguage=%s\ttext=%s\n' \
    "$1" "${4:-}" "$2" "${6:-0}" "${5:-0}" "$3"
}

# expect_dump FILE [SECONDS]: the stand-in's document equals FILE in time.
expect_dump() {
  kvword wait-dump "$(win_path "$1")" "$(( ${2:-20} * 1000 ))" >"$KV_TMP/got.txt" \
    || fail "the document is '$(cat "$KV_TMP/got.txt")', expected '$(cat "$1")'"
}

WORD_TITLE="Kovira Fake Word"
# start_word [ARGS...]: registers the stand-in word processor under the ProgID
# "Word.Application", starts it with ARGS and waits until its window shows and
# its automation object runs; sets WORD_PID and WORD_XID.
start_word() {
  "$KV_WINE" "$KV_BIN/winword.exe" /regserver </dev/null || fail "winword.exe /regserver failed"
  start_program winword.exe "$@"
  WORD_PID=$LAST_PID
  WORD_XID=$(wait_window "$WORD_TITLE")
  kvword wait-running 20000 || fail "the stand-in word processor did not reach the running object table"
}

# ---------------------------------------------------------------- drawn glyphs
# snap_child TITLE CLASS NAME: NAME.png in the artefacts, the screen area of the first
# child of class CLASS of window TITLE: its left half inside its border, clear of
# scroll bars.
snap_child() {
  local left top right bottom
  read -r left top right bottom < <(probe child-rect "$1" "$2") || fail "no $2 in '$1'"
  import -window root -crop "$(( (right - left) / 2 ))x$((bottom - top - 4))+$((left + 2))+$((top + 2))" +repage \
    "$KV_ARTIFACTS/$3.png" || fail "screenshot $3 failed"
}

# glyph_shapes PNG: the separate shapes of ink of the image, one "WxH+X+Y AREA" a line.
glyph_shapes() {
  /usr/bin/convert "$1" -colorspace gray -threshold 50% -negate \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk 'NR > 1 && $NF == "gray(255)" { print $2, $4 + 0 }'
}

# missing_glyph_boxes PNG: the missing-glyph boxes drawn in the image, one "WxH+X+Y" a
# line: one-pixel hollow rectangles of a glyph's size, shapes whose ink is exactly
# their outline (as a font draws a character it has no glyph for); no letter of any
# script is that.
missing_glyph_boxes() {
  local ink="$KV_TMP/ink.png" shape area w h x y
  /usr/bin/convert "$1" -colorspace gray -threshold 50% -negate "$ink"
  glyph_shapes "$1" | while read -r shape area; do
    IFS='x+' read -r w h x y <<<"$shape"
    [ "$w" -ge 4 ] && [ "$h" -ge 6 ] && [ "$w" -le 40 ] && [ "$h" -le 40 ] && [ "$area" -eq $((2 * w + 2 * h - 4)) ] \
      || continue
    # As many inked pixels as the outline has, and none of them inside it.
    [ "$(/usr/bin/convert "$ink" -crop "$((w - 2))x$((h - 2))+$((x + 1))+$((y + 1))" +repage -format '%[fx:maxima]' info:)" = 0 ] \
      && echo "$shape"
  done
}

# wait_drawn TITLE CLASS NAME SHAPES: waits until that child shows at least SHAPES
# shapes and two looks agree (drawn and still); the last look stays in NAME.png.
wait_drawn() {
  local deadline=$((SECONDS + 10)) before="" now
  while :; do
    snap_child "$1" "$2" "$3"
    now="$(glyph_shapes "$KV_ARTIFACTS/$3.png")"
    [ "$now" = "$before" ] && [ "$(grep -c . <<<"$now")" -ge "$4" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "the text of '$1' was not drawn within 10 s (see $3.png)"
    before="$now"
    sleep 0.2
  done
}
