#!/usr/bin/env bash
# A keyboard hook the system takes away without a word (Windows does so with a hook
# that overran its time-out, and hooks can be lost across a sleep or a session lock)
# comes back: the program's key thread sends a marked probe event when keys have been
# quiet, and a probe its hook does not see puts the hooks in again. Under the test
# switch KOVIRA_TEST_LOSE_HOOK the program loses its hooks that way on request (a
# registered message to its main window); typing works again within a few seconds,
# and the stall log tells both.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/../bench/lib_bench.bash"
trap 'kv_cleanup; remove_install' EXIT

STALL_LOG="$KV_TMP/stall-log.txt"
: >"$STALL_LOG"

# wait_log_line TEXT SECONDS: waits for a stall-log line holding TEXT.
wait_log_line() {
  local deadline=$((SECONDS + $2))
  until grep -q "$1" "$STALL_LOG"; do
    [ $SECONDS -ge $deadline ] && fail "no stall-log line with '$1' within $2 s: $(cat "$STALL_LOG")"
    sleep 0.05
  done
}

fresh_install
start_kovira "KOVIRA_STALL_LOG=$(win_path "$STALL_LOG")" KOVIRA_TEST_LOSE_HOOK=1
wait_window "$MAIN_TITLE" >/dev/null
start_target
focus_target

step "typing is on"
until_converted
probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "the hooks are lost without notice; the probe finds it and puts them in again"
probe post-registered "$MAIN_TITLE" "KoviraPP.TestLoseHooks" || fail "could not post the test message"
wait_log_line "taken out without notice" 20
lost=$(date +%s.%N)
wait_log_line "keyboard hooks reinstalled" 10
back=$(date +%s.%N)
seconds=$(echo "$back - $lost" | bc)
step "hooks back $seconds s after they were lost"
[ "$(echo "$seconds < 8" | bc)" = 1 ] || fail "the hooks came back only after $seconds s"

step "typing works again"
probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
type_text "thamizh "
expect_text "$TARGET_TITLE" "தமிழ் "
cp "$STALL_LOG" "$KV_ARTIFACTS/$KV_SCENARIO.stall-log.txt"
close_kovira
echo "PASS [$KV_SCENARIO]"
