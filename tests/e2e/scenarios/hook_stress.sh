#!/usr/bin/env bash
# 2,000 keys as fast as xdotool sends them, through Kovira++ with the built-in Tamil
# LFK (PrtScr 1) into another program: the text received is exactly the expected text.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
start_typing_with Tamil-Unicode-PhoneticTransliteration

# One short line per pair of words: the target's edit control lays out a long
# Tamil line slowly, and the scenario measures the hook, not the edit control.
keys="" expected=""
while [ ${#keys} -lt 2000 ]; do
  keys+=$'vaNakkam thamizh\n'
  expected+=$'வணக்கம் தமிழ்\r\n'
done
step "type ${#keys} keys with no delay"
start=$(date +%s.%N)
KV_TYPE_DELAY=${STRESS_DELAY:-0} type_text "$keys"
expect_text "$TARGET_TITLE" "$expected" 150
end=$(date +%s.%N)
echo "STRESS: ${#keys} keys received exactly in $(echo "$end - $start" | bc) s" >&2
close_kovira
echo "PASS [$KV_SCENARIO]"
