#!/usr/bin/env bash
# A second start of Kovira++.exe brings the first instance's main window forward and
# ends without a window of its own. Also measures the time from start to a
# responsive main window.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
step "first start, timed"
t0=$(date +%s%N)
start_kovira
first=$KOVIRA_PID
xid=$(wait_window "$MAIN_TITLE")
t1=$(date +%s%N)
focus_window "$xid" "$MAIN_TITLE"  # answers window messages: responsive
t2=$(date +%s%N)
echo "startup: window after $(( (t1 - t0) / 1000000 )) ms, responsive after $(( (t2 - t0) / 1000000 )) ms" \
  | tee "$KV_ARTIFACTS/startup-time.txt" >&2

step "another program takes the foreground"
start_target

step "second start"
start_kovira
wait_exit "$KOVIRA_PID" 20
await "window '$MAIN_TITLE' in front" probe wait-foreground "$MAIN_TITLE" 5000 || timed_out "the first instance did not come forward (foreground: '$(said_by probe foreground)')"
count=$(x_search --name "$(exact_title_pattern "$MAIN_TITLE")" | wc -l)
[ "$count" = 1 ] || fail "$count main windows after the second start"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

step "close"
KOVIRA_PID=$first
close_kovira
echo "PASS [$KV_SCENARIO]"
