#!/usr/bin/env bash
# Typing off, PrtScr and a digit choose the LFK of that digit in the LFK list:
# the next word types with it; PrtScr and 0 switch typing off again.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
start_target

step "PrtScr 2 chooses the LFK of digit 2 (Hindi phonetic)"
hotkey_switch 2 "Hindi Typing ON"
type_text "namaste "
expect_text "$TARGET_TITLE" "नमस्ते "

step "PrtScr 1 chooses the built-in Tamil LFK"
hotkey_switch 1 "Tamil Typing ON"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "नमस्ते வணக்கம் "

step "PrtScr 0 switches typing off; keys pass unchanged"
hotkey_switch 0 "Tamil Typing OFF"
type_text "ok"
expect_text "$TARGET_TITLE" "नमस्ते வணக்கம் ok"
close_kovira
echo "PASS [$KV_SCENARIO]"
