#!/usr/bin/env bash
# PrtScr and a digit ask for a switch to a Tamil data-file LFK whose file is not in
# order: the switch shows a box. The keys typed before it go to the application they
# were typed in, before the box comes up; the keys typed under the box reach the box
# (Enter closes it); and none of them comes out later, at the next switch or anywhere.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
# The LFK list: the built-in scheme on digit 1, the TSCII data file on 2, Hindi on 3.
write_lfk_list Tamil-Unicode-PhoneticTransliteration Tamil-TSCII-PhoneticTransliteration \
  Hindi-Unicode-PhoneticTransliteration
# The scenario's own copy of the TSCII data file, damaged: two lines.
printf 'x\r\ny\r\n' >"$KV_INSTALL/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls/KoviraDazi-Tamil-TSCII-PhoneticTransliteration.txt"

# The GUI thread held a while at a time with 0.75 s between: keys typed as a hold begins
# wait for the switch, which runs (and shows its box) after them. The hold must outlast
# the probe's look and xdotool's keys: 3 s on a quiet machine, longer on a busy one (on
# one at a load of 17, the last key came after the hold, so after the box: to the box).
hold_ms=$(($(kv_secs 3) * 500))
[ "$hold_ms" -le 15000 ] || hold_ms=15000
start_kovira KOVIRA_TEST_HOLD_GUI_MS=$hold_ms KOVIRA_STALL_LOG="$(win_path "$KV_ARTIFACTS/$KV_SCENARIO.stall.log")"
wait_window "$MAIN_TITLE" >/dev/null
start_target

step "PrtScr 1: the built-in Tamil scheme"
hotkey_switch 1 "Tamil Typing ON" 20
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "PrtScr 2 and keys typed at once: they wait for the switch, which shows a box"
await "the GUI thread to be held" probe wait-held "$MAIN_TITLE" 20000 || timed_out "the GUI thread was not held within $(kv_secs 20) s"
press_keys Print 2 a b c
box=$(wait_message_box 30)
text_has "$box" "is not in order" || fail "the box says: $(one_line "$box")"
step "the keys typed before the box went to the target before it came up"
expect_text "$TARGET_TITLE" "வணக்கம் அப்க்"

step "keys typed under the box reach the box: Enter closes it"
await "window 'Kovira++' in front" probe wait-foreground "Kovira++" 10000 || timed_out "the box did not come to the front (Wine sees: '$(said_by probe foreground)')"
press_keys x y z Return
wait_gone "Kovira++" 10
expect_text "$TARGET_TITLE" "வணக்கம் அப்க்"

step "a later switch, in the target: no key typed before comes out there"
focus_window "$TARGET_XID" "$TARGET_TITLE"
hotkey_switch 3 "Hindi Typing ON" 20
type_text "namaste "
expect_text "$TARGET_TITLE" "வணக்கம் அப்க்नमस्ते " 20
# One more key, typed last: a key held before that came out late would come before it.
press_keys space
expect_text "$TARGET_TITLE" "வணக்கம் அப்க்नमस्ते  " 20
close_kovira
echo "PASS [$KV_SCENARIO]"
