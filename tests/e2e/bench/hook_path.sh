#!/usr/bin/env bash
# Hook-path benchmark (measures, never fails on time): KEYS keys typed into the test
# target through the built-in Tamil LFK, with the program idle and while each long
# operation of its GUI thread runs over and over:
#   inventory  the Fonts and Styles Info window's refresh (the Fonts folder listed),
#   glyphs     the Ravid Oredi Deruvi's layouts switched, each switch finding the
#              font's characters with the glyph lister and filling the grid,
#   conversion the Veri Redovozevidizo converting a long text,
#   unicode    the All Unicode Characters Viewer opened (its grid filled) and closed,
#   heldgui    the GUI thread held on purpose, 2 s at a time with 0.5 s between (the test
#              switch KOVIRA_TEST_HOLD_GUI_MS): the keys are served by the key side's
#              thread and must not wait for it.
# The keys are typed by xtest_typer.py (as `xdotool type` types them), which notes when
# each left it.
# For each key: the key event to the hook's return (the program's hook profile,
# KOVIRA_HOOK_PROFILE=1) and to the target's receipt of the text (the target's stamps,
# KV_TARGET_RECEIPTS, which also makes the target keep its text without an edit
# control, whose Tamil layout would hold up the keys); p50, p99 and max in ms. Keys that went to another
# window (a window that opened took the focus) have no receipt; their number shows, and
# when a window of the program had the focus for some keys, the keys the target had in
# front and the keys that window had are given apart (under Wine the program's GUI thread
# reads the keys for its own window before any hook sees them, so those wait for it; on
# Windows the hook does not wait for that thread). The load drivers move the focus only
# where the program does (the unicode case's viewer takes it as it opens).
# A second line says where the slowest 1 % of the keys spent their time: queued (the
# key event to the hook's entry: Wine hands the event from the thread that reads the X
# input to the hook's thread) or in the hook, and there in its parts (hook_path_stats.py).
# A last line gives the figures again measured from the moment each key left the typer.
# The heading says how the machine's processors idle: on a virtual machine whose idle
# processors halt at once (halt polling off), each wake of a process on one of them can
# take milliseconds, and every key passes several.
# Results: hook-path-bench.txt in the artefacts folder, and on standard output; beside
# it each case's profile, receipts and the GUI thread's stall log (KOVIRA_STALL_LOG).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../scenarios/lib_shell.bash"
source "$(dirname "$0")/lib_bench.bash"
KV_SCENARIO=hook-path-bench
KEYS="${KEYS:-2000}"
# A fast typist's pace: the figures are the latency of each key, not how many keys a
# second the desktop takes in (hook_stress.sh sends them as fast as it can).
DELAY="${BENCH_DELAY:-30}"
CASES="${CASES:-idle inventory glyphs conversion unicode heldgui}"
RESULTS="$KV_ARTIFACTS/$KV_SCENARIO.txt"
STOP="$KV_TMP/stop-load"
STATS="$(dirname "$0")/hook_path_stats.py"
TYPER="$(dirname "$0")/xtest_typer.py"
LOAD_PID=""
trap 'stop_load; kv_cleanup; remove_install' EXIT

keys=""
while [ ${#keys} -lt "$KEYS" ]; do keys+=$'vaNakkam thamizh\n'; done
keys="${keys:0:$KEYS}"
# The key-downs the keys make: one each, and a Shift for each capital.
shifts="${keys//[^A-Z]/}"
KEY_DOWNS=$((${#keys} + ${#shifts}))

# start_stamped_target FILE: the test target, stamping the keys it receives into FILE.
start_stamped_target() {
  (cd "$KV_BIN" && KV_TARGET_RECEIPTS="$(win_path "$1")" exec "$KV_WINE" ./kvtarget.exe </dev/null \
    >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  TARGET_PID=$!
  TARGET_XID=$(wait_window "$TARGET_TITLE")
}

# until_quiet: waits until the target's text stops changing.
until_quiet() {
  local before="" now text deadline=$(kv_deadline 60)
  while :; do
    text="$(read_text "$TARGET_TITLE")" || fail "could not read the target for its last keys: $(probe_reason)"
    now=${#text}
    [ "$now" = "$before" ] && return
    before="$now"
    [ $SECONDS -ge $deadline ] && return
    sleep 0.2
  done
}

# keep_target_in_front: a window of the program that takes the focus (as it opens, or
# as a handler sets the focus in it) gives it back to the target, so the keys go on
# reaching the target. Keys typed in between go to that window (no receipt).
keep_target_in_front() { xdotool windowfocus "$TARGET_XID" 2>/dev/null || true; }

# The load drivers ask their questions of one kvprobe each (served_probe ARGS..., as
# probe ARGS...): a Wine process started for every click made a third of the requests
# Wine's server had to serve, more than the program under test, and held up its keys.
start_served_probe() {
  coproc SERVED_PROBE { exec "$KV_WINE" "$KV_BIN/kvprobe.exe" serve 2>>"$KV_ARTIFACTS/$KV_SCENARIO.probe.log"; }
}
# A served probe that has ended, or that gives no answer within the call's bound (as
# helper_call bounds a call), fails the benchmark, as a call of any helper does.
served_probe() {
  local line out="" rc IFS=$'\t' bound name status=0
  bound="$(helper_bound kvprobe.exe "$@")"
  name="$(helper_call_name "served kvprobe" "$@")"
  printf '%s\n' "$*" >&"${SERVED_PROBE[1]}" ||
    KV_FAIL_ENDS_ALL=1 fail "probe failed: $name: the served kvprobe has ended (see $KV_HELPER_LOG)"
  while IFS= read -r -t "${bound%% *}" line <&"${SERVED_PROBE[0]}" || { status=$? && false; }; do
    if [[ $line == *$'\x1e'* ]]; then
      out+="${line%%$'\x1e'*}"
      rc="${line##*$'\x1e'}"
      [ -n "$out" ] && printf '%s' "$out"
      return "${rc%$'\r'}"
    fi
    out+="$line"$'\n'
  done
  [ "$status" -le 128 ] || KV_FAIL_ENDS_ALL=1 fail "probe failed: $name HUNG: no answer within ${bound#* }"
  KV_FAIL_ENDS_ALL=1 fail "probe failed: $name: the served kvprobe ended without its answer (see $KV_HELPER_LOG)"
}
stop_served_probe() {
  local pid="${SERVED_PROBE_PID:-}"
  [ -n "$pid" ] || return 0
  exec {SERVED_PROBE[1]}>&-
  wait "$pid" 2>/dev/null || true
}

stop_load() {
  [ -n "$LOAD_PID" ] || return 0
  touch "$STOP"
  wait "$LOAD_PID" 2>/dev/null || true
  LOAD_PID=""
}

# ---- the long operations: setup_CASE opens what the loop then drives ----
setup_idle() { :; }
loop_idle() { :; }

setup_inventory() {
  local xid
  xid=$(open_tool "Fonts and Styles Info" "Fonts and Styles Info") || fail "no Fonts and Styles Info window"
  LOAD_TITLE=$(xdotool getwindowname "$xid")
}
loop_inventory() {
  # Clicks along the status bar; the one on "REFRESH" lists the Fonts folder again
  # (the others do nothing, and a refresh asked for during a listing waits for none).
  while [ ! -e "$STOP" ]; do
    served_probe post-click "$LOAD_TITLE" msctls_statusbar32 8 $(seq 5 20 1000) || true
    keep_target_in_front
    sleep 0.1  # between rounds of clicks; the listing runs on meanwhile
  done
}

setup_glyphs() {
  local xid
  xid=$(open_tool "Ravid Oredi Deruvi" "Dirad Azad Ivurur") || fail "no Ravid Oredi Deruvi window"
  LOAD_TITLE=$(xdotool getwindowname "$xid")
  probe menu-command "$LOAD_TITLE" "Options|Show characters from BMP alone" >/dev/null ||
    fail "could not untick 'Show characters from BMP alone'"
  wait_message_box >/dev/null
  press_button "Kovira++" "Yes"
  await "window 'Kovira++' to go away" probe wait-gone "Kovira++" 10000 || timed_out "the question stayed for $(kv_secs 10) s"
}
loop_glyphs() {
  # The layout buttons' clicks as the window hears of them, without the focus moving
  # to it (a click on the button would take it there, and the keys with it).
  while [ ! -e "$STOP" ]; do
    served_probe post-clicked "$LOAD_TITLE" "Positional" || true
    keep_target_in_front
    sleep 0.2  # a switch is asked for, not waited for: clicks during one are ignored
    served_probe post-clicked "$LOAD_TITLE" "Consolidated " || true
    keep_target_in_front
    sleep 0.2
  done
}

setup_conversion() {
  local xid text=""
  xid=$(open_tool "Veri Redovozevidizo" "Auto Transliteration") || fail "no Veri Redovozevidizo window"
  LOAD_TITLE=$(xdotool getwindowname "$xid")
  while [ ${#text} -lt 20000 ]; do text+="vaNakkam thamizh ulagam "; done
  probe settext "$LOAD_TITLE" "$text" || fail "could not fill the pad"
}
loop_conversion() {
  # A conversion fills the output box (the pad's second edit control) as it ends; the
  # next one is asked for once it has ended. The box is emptied here before each: the
  # conversion empties it too as it starts, but may fill it again before the window
  # answers a look from outside.
  while [ ! -e "$STOP" ]; do
    served_probe settext-edit "$LOAD_TITLE" 1 || true
    served_probe press "$LOAD_TITLE" "Auto Transliterate" || true
    keep_target_in_front
    if ! served_probe wait-length "$LOAD_TITLE" 1 1 99999999 60000 >/dev/null; then
      step "conversion load: no conversion ended in time; asking again"
    fi
    keep_target_in_front  # the output box takes the focus as the conversion ends
  done
}

setup_unicode() { :; }
loop_unicode() {
  local title="All Unicode Characters Viewer" xid
  while [ ! -e "$STOP" ]; do
    served_probe menu-command "$MAIN_TITLE" "Tools|$title" >/dev/null ||
      fail "could not choose the menu item 'Tools|$title' of the main window"
    xid=$(shown_window "$title" 20) || continue
    keep_target_in_front
    served_probe close "$(xdotool getwindowname "$xid")" || true
    served_probe wait-gone "$(xdotool getwindowname "$xid" 2>/dev/null || echo "$title")" 10000 || true
  done
}

# The held GUI thread: nothing to drive, the program holds its own thread.
setup_heldgui() { :; }
loop_heldgui() { :; }

# drive_load CASE: the case's loop with its own kvprobe, until stop_load.
drive_load() {
  start_served_probe
  "loop_$1"
  stop_served_probe
}

run_case() {
  local case="$1" receipts="$KV_TMP/receipts-$1.txt" profile
  step "case '$case': $KEYS keys, $DELAY ms apart"
  fresh_install
  rm -f "$receipts" "$STOP"
  start_stamped_target "$receipts"
  local stalls="$KV_TMP/stall-log-$1.txt"
  : >"$stalls"
  local env=(KOVIRA_HOOK_PROFILE=1 "KOVIRA_STALL_LOG=$(win_path "$stalls")")
  [ "$case" = heldgui ] && env+=(KOVIRA_TEST_HOLD_GUI_MS=2000)
  start_kovira "${env[@]}"
  wait_window "$MAIN_TITLE" >/dev/null
  "setup_$case"
  focus_target
  until_converted
  probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
  drive_load "$case" &
  LOAD_PID=$!
  local sent="$KV_ARTIFACTS/$KV_SCENARIO.sent-$case.txt"
  printf '%s' "$keys" | python3 "$TYPER" "$DELAY" "$sent" || fail "the keys could not be typed"
  stop_load
  # A message box of the program (modal: it holds the GUI thread, and may take the
  # focus) means the case measured something else than its operation.
  local box
  box="$(program_box_text)"
  [ -z "$box" ] || step "case '$case': a message box came up$box"
  until_quiet
  probe close "$TARGET_TITLE" || fail "could not close the target"
  wait_exit "$TARGET_PID" 20
  close_kovira
  keep_profile hook "$case"
  profile="$KV_ARTIFACTS/$KV_SCENARIO.profile-$case.txt"
  cp "$receipts" "$KV_ARTIFACTS/$KV_SCENARIO.receipts-$case.txt" 2>/dev/null || true
  cp "$stalls" "$KV_ARTIFACTS/$KV_SCENARIO.stall-log-$case.txt" 2>/dev/null || true
  python3 "$STATS" "$case" "$profile" "$receipts" "$KEY_DOWNS" "$sent" | tee -a "$KV_TMP/lines.txt"
  [ -z "$box" ] || printf '%-11s a message box came up during the case%s\n' "" "$box" | tee -a "$KV_TMP/lines.txt"
}

# idling: how the processors idle (the cpuidle driver, and a virtual machine's halt polling).
idling() {
  local driver poll
  driver="$(cat /sys/devices/system/cpu/cpuidle/current_driver 2>/dev/null || echo unknown)"
  poll="$(cat /sys/module/haltpoll/parameters/guest_halt_poll_ns 2>/dev/null || true)"
  printf 'idle driver %s%s' "$driver" "${poll:+, guest halt polling $poll ns}"
}

: >"$KV_TMP/lines.txt"
for case in $CASES; do run_case "$case"; done
{
  echo "Hook-path benchmark: $KEYS keys $DELAY ms apart, milliseconds from the key event ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(idling))"
  cat "$KV_TMP/lines.txt"
} | tee "$RESULTS"
echo "PASS [$KV_SCENARIO] (a measurement; it never fails on time)"
