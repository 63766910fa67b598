#!/usr/bin/env bash
# Keys as fast as xdotool sends them into another program, the LFK switched
# with PrtScr and a digit between runs of lines: Tamil (1), Hindi (2), Telugu
# (4), typing off (0), again and again. Each run arrives exactly, and the hook
# still types once the stream is over.
#   STRESS_KEYS          keys in all (default 1200; 10000 for the long run)
#   STRESS_DELAY         ms between keys (default 0)
#   STRESS_SWITCH_PAUSE  seconds between a switch and the next run (default 0: the keys
#                        that follow a switch at once must meet the new LFK)
#   STRESS_LINES         lines between two switches (default 8)
#   STRESS_DRAIN=0       switch without waiting for the previous run to arrive;
#                        the whole text is compared at the end
# Wine here handles some 40 to 90 key events a second whatever the hook does,
# so xdotool's stream queues up; every run is awaited before the next switch,
# as a typist's PrtScr follows the text already on the screen.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

total=${STRESS_KEYS:-1200}
drain=${STRESS_DRAIN:-1}
pause=${STRESS_SWITCH_PAUSE:-0}
# digit, keys of one line, the line as the target's edit control holds it
digits=(1 2 4 0)
lines=($'vaNakkam thamizh\n' $'namaste bhaarat\n' $'telugu bhaasha\n' $'typing off\n')
shown=($'வணக்கம் தமிழ்\r\n' $'नमस्ते भारत\r\n' $'తెలుగు భాశ\r\n' $'typing off\r\n')
lines_per_run=${STRESS_LINES:-8}

install_copy
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
start_target

# expect_run EXPECTED: waits for the target to hold EXPECTED (one kvprobe polls
# inside Wine); keeps both texts when it does not come.
expect_run() {
  local expected="$1" got file="$KV_TMP/run-expected.txt"
  printf '%s' "$expected" >"$file"
  await "the target's text" probe wait-text "$TARGET_TITLE" "$(win_path "$file")" 120000 >"$KV_TMP/got.txt" && return 0
  got="$(cat "$KV_TMP/got.txt")"
  printf '%s' "$got" >"$KV_ARTIFACTS/$KV_SCENARIO.got.txt"
  printf '%s' "$expected" >"$KV_ARTIFACTS/$KV_SCENARIO.expected.txt"
  cmp "$KV_ARTIFACTS/$KV_SCENARIO.expected.txt" "$KV_ARTIFACTS/$KV_SCENARIO.got.txt" >&2 || true
  timed_out "after $keys keys and $switches switches the text differs ($(printf '%s' "$got" | wc -m) characters received, $(printf '%s' "$expected" | wc -m) expected; Wine's foreground: '$(said_by probe foreground)')"
}

expected="" keys=0 switches=0 run=0
start=$(date +%s.%N)
while [ $keys -lt "$total" ]; do
  i=$((run % ${#digits[@]}))
  press_keys Print "${digits[$i]}"
  switches=$((switches + 1))
  sleep "$pause"
  chunk=""
  for ((n = 0; n < lines_per_run && keys + ${#chunk} < total; n++)); do
    chunk+="${lines[$i]}"
    expected+="${shown[$i]}"
  done
  KV_TYPE_DELAY=${STRESS_DELAY:-0} type_text "$chunk"
  keys=$((keys + ${#chunk}))
  run=$((run + 1))
  if [ "$drain" = 1 ]; then
    expect_run "$expected"
    probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
    expected=""
  fi
done

# Whatever the stream ended with, Tamil again: the hook still types.
[ "${digits[$(((run - 1) % ${#digits[@]}))]}" = 1 ] || { press_keys Print 1; sleep "$pause"; }
type_text "vaNakkam"
expected+="வணக்கம்"
expect_run "$expected"
seconds=$(echo "$(date +%s.%N) - $start" | bc)
echo "STRESS: $keys keys with $switches LFK switches received exactly in $seconds s ($(echo "$keys / $seconds" | bc) keys/s)" >&2
close_kovira
echo "PASS [$KV_SCENARIO]"
