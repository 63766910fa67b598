#!/usr/bin/env bash
# The Settings window on a copy of the installed data tree: it shows (screenshot),
# one click on a row's drop-down cue (or F4, or Alt+Down) opens its list, a pick by
# mouse alone is written to "Settings.txt" at once and is shown again after a
# restart, Escape keeps the choice, and setting 2 creates and deletes the startup
# link in the prefix's Startup folder.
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

# cell_of ROW: sets x y w h to where the row's "Setting choices" cell is on the screen.
cell_of() {
  local line
  line="$(grep "^cell$1 " "$state")" || fail "no row $1 in the state"
  read -r _ x y w h <<<"$line"
}

# wait_list ROW HOW: waits for the row's drop-down list, opened by HOW.
wait_list() { probe dropped-item-point 0 10000 >/dev/null || fail "$2 opened no drop-down list on row $1"; }

# no_list WHY: fails when a drop-down list is shown (asked once).
no_list() { if probe dropped-item-point 0 0 >/dev/null 2>&1; then fail "$1"; fi; }

# open_list ROW: one click on the drop-down cue at the right end of the row's cell.
open_list() {
  local x y w h
  cell_of "$1"
  # A closed drop-down may leave the X focus nowhere: give it back first.
  focus_window "$XID" "$TITLE"
  xdo_sync mousemove --sync $((x + w - 8)) $((y + h / 2)) click 1
  wait_list "$1" "one click on the cue"
}

# open_list_by_key ROW KEY: a click on the row's prompt chooses the row, then KEY opens its list.
open_list_by_key() {
  local x y w h
  cell_of "$1"
  focus_window "$XID" "$TITLE"
  xdo_sync mousemove --sync $((x + 20)) $((y + h / 2)) click 1
  sleep 0.3
  no_list "a click on the prompt of row $1 opened its list"
  press_keys "$2"
  wait_list "$1" "$2"
}

# pick_in_list DIGIT: a click on the choice of the open list that begins with DIGIT.
pick_in_list() {
  local px py
  local answer
  answer="$(probe dropped-item-point "$1" 10000)" || fail "no choice '$1' in the open list: $(probe_reason)"
  read -r px py <<<"$answer"
  xdo_sync mousemove --sync "$px" "$py" click 1
}

# pick ROW DIGIT: picks the row's choice that begins with DIGIT by mouse alone.
pick() {
  open_list "$1"
  pick_in_list "$2"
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

step "one click on the cue of setting 6 opens its list; a click on the first choice stores it at once"
open_list 6
window_shot root settings_list_open
pick_in_list 0
expect_state "choice6=0 0  Exits Kovira++"
[ "$(stored_value 'CloseButton Click')" = "0" ] || fail "Settings.txt holds '$(stored_value 'CloseButton Click')' for CloseButton Click"
window_shot root settings_after_pick

step "Escape closes the list of setting 6 and keeps the choice, though another was highlighted"
open_list 6
press_keys Down Down Escape
sleep 1
no_list "Escape left the list of setting 6 open"
expect_state "choice6=0 0  Exits Kovira++"
[ "$(stored_value 'CloseButton Click')" = "0" ] || fail "Escape stored '$(stored_value 'CloseButton Click')' for CloseButton Click"

step "F4 opens the list of the modifier hotkey key: the pick is handed to the dispatcher hook"
open_list_by_key 12 F4
pick_in_list 8
expect_state "choice12=8 8  Right Windows key"
expect_state "hotkeys=3:92 "

step "restart: the picks are shown again"
close_demo
run_demo
expect_state "choice6=0 0  Exits Kovira++"
expect_state "choice12=8 8  Right Windows key"

step "Alt+Down opens the list of setting 2: its pick creates the startup link"
open_list_by_key 2 alt+Down
pick_in_list 1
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
