#!/usr/bin/env bash
# The Settings window on a copy of the installed data tree: it shows (screenshot),
# a pick is written to "Settings.txt" at once and is shown again after a restart,
# and setting 2 creates and deletes the startup link in the prefix's Startup folder.
source "$(dirname "$0")/../lib.sh"

data="$(cd "$(dirname "$0")/../../.." && pwd)/data/Kuvo"
work="$KV_BIN/settings-e2e"
rm -rf "$work"
mkdir -p "$work"
cp -r "$data" "$work/Kuvo"
settings_file="$work/Kuvo/Verur Erirer Ivori/Settings.txt"
program_folder="Z:$(printf '%s' "$work" | tr '/' '\\')"
state="$KV_BIN/settings-demo-state.txt"

startup_links() { find "$WINEPREFIX/drive_c/users" -ipath '*/startup/KoviraPP.url' 2>/dev/null || true; }
startup_links | while IFS= read -r link; do rm -f "$link"; done

# run_demo: starts the demo on the copy and waits for its window; sets DEMO_PID, XID, TITLE.
run_demo() {
  rm -f "$state"
  start_program kovira-settings-demo.exe settings-demo-state.txt "$program_folder"
  DEMO_PID=$LAST_PID
  local deadline=$(kv_deadline 30)
  until [ -s "$state" ]; do
    [ $SECONDS -ge $deadline ] && fail "the demo wrote no state within $(kv_secs 30) s"
    sleep 0.2
  done
  TITLE="$(sed -n 's/^title //p' "$state" | tr -d '\r')"
  [ -n "$TITLE" ] || fail "the state names no window title"
  XID=$(wait_window "$TITLE")
  focus_window "$XID" "$TITLE"
}

# expect_state LINE [SECONDS]: polls the demo's state for an exact line.
expect_state() {
  local deadline=$(kv_deadline ${2:-10})
  while :; do
    if [ -s "$state" ] && grep -qxF -- "$1" <(tr -d '\r' <"$state"); then return 0; fi
    [ $SECONDS -ge $deadline ] && fail "state has no line '$1' after $(kv_secs ${2:-10}) s: $(grep '^choice' "$state" 2>/dev/null | tr '\n' ';')"
    sleep 0.2
  done
}

# pick ROW DIGIT: opens the drop-down of a setting's row and picks the choice that begins with DIGIT.
pick() {
  local line x y w h
  line="$(grep "^cell$1 " "$state")" || fail "no row $1 in the state"
  read -r _ x y w h <<<"$line"
  # A closed drop-down may leave the X focus nowhere: give it back first.
  focus_window "$XID" "$TITLE"
  xdo_sync mousemove --sync $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
  # The double click opens the row's drop-down over the cell, with the keyboard focus.
  probe wait-focus-at $((x + w / 2)) $((y + h / 2)) 10000 combobox || fail "no drop-down with the focus on row $1"
  press_keys "$2" Return
}

stored_value() {
  iconv -f UTF-16LE -t UTF-8 "$settings_file" | tr -d '\r' | sed 's/^\xef\xbb\xbf//' | grep -A1 -xF -- "\`\`\`\`\`$1" | sed -n 2p
}

close_demo() {
  probe close "$TITLE" || fail "could not close '$TITLE'"
  wait_exit "$DEMO_PID" 20
}

step "start the Settings window on the installed files"
run_demo
expect_state "choice6=2 2  Asks what to do"
expect_state "choice2=0 0  No"
screenshot "$XID" settings_window

step "pick the first choice of setting 6: stored at once"
pick 6 0
expect_state "choice6=0 0  Exits Kovira++"
[ "$(stored_value 'CloseButton Click')" = "0" ] || fail "Settings.txt holds '$(stored_value 'CloseButton Click')' for CloseButton Click"

step "pick the modifier hotkey key: handed to the dispatcher hook"
pick 12 8
expect_state "choice12=8 8  Right Windows key"
expect_state "hotkeys=3:92 "

step "restart: the picks are shown again"
close_demo
run_demo
expect_state "choice6=0 0  Exits Kovira++"
expect_state "choice12=8 8  Right Windows key"

step "setting 2 creates the startup link"
pick 2 1
expect_state "choice2=1 1  Yes: a link in the Startup folder starts Kovira++ when you log on"
link="$(first_line "$(startup_links)")"
[ -n "$link" ] || fail "no KoviraPP.url in the prefix's Startup folder"
grep -q '^URL=file:///.*Kovira++\.exe' <(tr -d '\r' <"$link") || fail "the link holds no URL: $(cat "$link")"
grep -q '^\[InternetShortcut\]' <(tr -d '\r' <"$link") || fail "the link has no section: $(cat "$link")"

step "setting 2 back to 0 deletes the link"
pick 2 0
expect_state "choice2=0 0  No"
[ -z "$(startup_links)" ] || fail "the link is still there: $(startup_links)"
[ "$(stored_value 'StartKovira++ WithWindows')" = "0" ] || fail "setting 2 was not stored"

close_demo
rm -rf "$work"
