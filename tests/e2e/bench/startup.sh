#!/usr/bin/env bash
# Start-up benchmark (measures, never fails on time): Kovira++.exe against Wine's own
# notepad, launched the same way in the same Wine session, RUNS runs each, taken in turn.
#   launch -> shown: until the main window is on the screen. Its caption is set at
#     the end of the load, after the hotkey-watch hook is installed, so the window
#     with its caption means the hook is in too. Notepad: its window.
#   launch -> key: until one key typed into the test target comes out converted
#     ("a" through the starting Tamil LFK gives U+0B85). Notepad: the "a" it shows.
# Kovira runs with KOVIRA_STARTUP_PROFILE=1; each run's profile joins the artefacts.
# Results: startup-bench.txt in the artefacts folder, and on standard output.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../scenarios/lib_shell.bash"
source "$(dirname "$0")/lib_bench.bash"
KV_SCENARIO=startup-bench
RUNS="${RUNS:-5}"
RESULTS="$KV_ARTIFACTS/$KV_SCENARIO.txt"
trap 'kv_cleanup; remove_install' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# until_shown TITLE START: milliseconds from START until a window with exactly TITLE
# is on the screen; polled often, since the poll's step is part of what is measured.
until_shown() {
  local pattern deadline=$(kv_deadline 60)
  pattern=$(exact_title_pattern "$1")
  until first_window --onlyvisible --name "$pattern" >/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "'$1' was not shown within $(kv_secs 60) s (shown: '$(shown_titles)')"
    sleep 0.02
  done
  echo $(($(now_ms) - $2))
}

# until_text TITLE TEXT START: milliseconds from START until TITLE's edit shows TEXT.
until_text() {
  local deadline=$(kv_deadline 30)
  until [ "$(await "the text of '$1'" probe gettext "$1" || true)" = "$2" ]; do
    [ $SECONDS -ge $deadline ] && fail "'$1' did not show '$2' within $(kv_secs 30) s (it shows '$(said_by read_text "$1")')"
    sleep 0.02
  done
  echo $(($(now_ms) - $3))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

start_notepad() {
  ("$KV_WINE" notepad </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  NOTEPAD_PID=$!
}

close_notepad() {
  probe close "$NOTEPAD_TITLE" >/dev/null 2>&1 || true
  wait_exit "$NOTEPAD_PID" 20
}

# The measuring functions leave their figure in MS: they run in this shell, so that
# what they start is in KV_PIDS for the clean-up.
# kovira_shown RUN / notepad_shown: launch -> shown, then closed.
kovira_shown() {
  fresh_install
  local t0 ms
  t0=$(now_ms)
  start_profiled_kovira startup
  ms=$(until_shown "$MAIN_TITLE" "$t0")
  close_kovira
  keep_profile startup "shown-$1"
  MS=$ms
}
notepad_shown() {
  local t0 ms
  t0=$(now_ms)
  start_notepad
  ms=$(until_shown "$NOTEPAD_TITLE" "$t0")
  close_notepad
  MS=$ms
}

# kovira_key RUN / notepad_key: launch -> "a" typed and shown converted (Kovira, into
# the target) or as it is (notepad).
kovira_key() {
  fresh_install
  probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
  local t0 ms
  t0=$(now_ms)
  start_profiled_kovira startup
  until_shown "$MAIN_TITLE" "$t0" >/dev/null
  focus_target  # the main window took the foreground as it came up
  until_converted
  ms=$(($(now_ms) - t0))
  close_kovira
  keep_profile startup "key-$1"
  MS=$ms
}
notepad_key() {
  local t0 ms id
  t0=$(now_ms)
  start_notepad
  until_shown "$NOTEPAD_TITLE" "$t0" >/dev/null
  id=$(wait_window "$NOTEPAD_TITLE")
  focus_window "$id" "$NOTEPAD_TITLE"
  type_text a
  ms=$(until_text "$NOTEPAD_TITLE" a "$t0")
  # Emptied by WM_SETTEXT, the text counts as unchanged: closing asks nothing.
  probe settext "$NOTEPAD_TITLE" "" || fail "could not empty notepad"
  probe close "$NOTEPAD_TITLE" >/dev/null 2>&1 || true
  wait_exit "$NOTEPAD_PID" 20
  MS=$ms
}

step "warm-up: one start of each, not counted (the first start pays for Wine's caches)"
notepad_shown
kovira_shown warmup

k_shown=() n_shown=() k_key=() n_key=()
for ((run = 1; run <= RUNS; run++)); do
  step "run $run of $RUNS: launch -> shown"
  kovira_shown "$run"
  k_shown+=("$MS")
  notepad_shown
  n_shown+=("$MS")
done

start_target
for ((run = 1; run <= RUNS; run++)); do
  step "run $run of $RUNS: launch -> first key"
  kovira_key "$run"
  k_key+=("$MS")
  focus_window "$TARGET_XID" "$TARGET_TITLE"
  notepad_key
  n_key+=("$MS")
  focus_window "$TARGET_XID" "$TARGET_TITLE"
done

report_line() {
  local what="$1" k n km nm
  k="$2" n="$3"
  km=$(tr ' ' '\n' <<<"$k" | median)
  nm=$(tr ' ' '\n' <<<"$n" | median)
  printf '%-22s Kovira++.exe %5d ms  notepad %5d ms  ours %5d ms  ratio %s   (runs: Kovira %s; notepad %s)\n' \
    "$what" "$km" "$nm" $((km - nm)) "$(awk -v a="$km" -v b="$nm" 'BEGIN { printf "%.2f", a / b }')" "$k" "$n"
}
{
  echo "Start-up benchmark, $RUNS runs each, medians ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
  report_line "launch -> shown" "${k_shown[*]}" "${n_shown[*]}"
  report_line "launch -> first key" "${k_key[*]}" "${n_key[*]}"
} | tee "$RESULTS"
echo "PASS [$KV_SCENARIO] (a measurement; it never fails on time)"
