#!/usr/bin/env bash
# The word processor goes away while Kovira++ runs: Convert then says what its
# error handler says (the restart message while a process of the word processor
# is known to run), a word processor that ends in the middle of a conversion
# gives the conversion's error report, and Kovira++ keeps running throughout.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/lib_word.bash"
trap 'kv_cleanup; remove_install' EXIT

RESTART_TEXT="Kovira++ detects a 'situation' wherein you need to close and restart it"
NOT_STARTED_TEXT="It seems like you have not started MS Word yet OR opened any document in it yet."

# box_with_either TEXT1 TEXT2: waits for a message box of the program holding one
# of the texts, presses OK and prints which one it was.
box_with_either() {
  local deadline=$(kv_deadline 20) shown
  until await "a message box of the error handler" probe dialog-text "Kovira++" >"$KV_TMP/box.txt" &&
    shown="$(cat "$KV_TMP/box.txt")" && { text_has "$shown" "$1" || text_has "$shown" "$2"; }; do
    [ $SECONDS -lt $deadline ] || timed_out "no message box with the error handler's texts in $(kv_secs 20) s (last: '${shown:-none}')"
    sleep 0.1
  done
  press_button "Kovira++" "OK"
  if text_has "$shown" "$1"; then echo 1; else echo 2; fi
}

still_running() {
  probe exists "$MAIN_TITLE" >/dev/null || fail "Kovira++ went away"
  probe exists "$CONV_TITLE" >/dev/null || fail "the converter went away"
}

install_copy
write_quiet_settings
write_converter_settings 1 0 1 0 0
{ run TSCu_Paranar 1 $'\xc2\xbe\xc3\x81\xc2\xa2\xc3\xba '; run TSCu_Paranar 0 $'\xc2\xb4\xc3\x95'; run Arial 0 " ok"; } \
  >"$KV_TMP/tscii.txt"
start_word /load "$(win_path "$KV_TMP/tscii.txt")"
start_in_front
open_converter

step "Kovira++ reaches the word processor: Convert asks about the backup"
press_button "$CONV_TITLE" "C O N V E R T"
answer_box "Kindly PLEASE ENSURE that you have taken a BACKUP" "Cancel"

step "the word processor is closed: Convert answers with the error handler's text, no crash, no hang"
kvword fault '*' exit 1 || fail "fault failed"
kvword get Documents.Count >/dev/null 2>&1 || true
wait_exit "$WORD_PID" 10
press_button "$CONV_TITLE" "C O N V E R T"
which=$(box_with_either "$RESTART_TEXT" "$NOT_STARTED_TEXT")
step "the handler said text $which (1: restart, while the process list still held the closed one)"
still_running

step "a word processor runs but cannot be reached (as one started again that has not registered yet): restart"
start_program winword.exe /norot
NOROT_PID=$LAST_PID
wait_window "$WORD_TITLE" >/dev/null
press_button "$CONV_TITLE" "C O N V E R T"
answer_box "$RESTART_TEXT" "OK"
still_running
probe close "$WORD_TITLE" || fail "could not close the unreachable word processor"
wait_exit "$NOROT_PID" 10

step "the word processor ends in the middle of a conversion: the conversion's report, the rules so far stay"
start_word /load "$(win_path "$KV_TMP/tscii.txt")" /fault Execute:exit:30
press_button "$CONV_TITLE" "C O N V E R T"
answer_box "Kindly PLEASE ENSURE that you have taken a BACKUP" "Yes"
answer_box "This document contains NonUnicode Tamil text" "No"
answer_box "'NonUni2Uni'" "OK" 60
wait_exit "$WORD_PID" 10
still_running

step "a new word processor is reached again"
start_word /load "$(win_path "$KV_TMP/tscii.txt")"
press_button "$CONV_TITLE" "C O N V E R T"
answer_box "Kindly PLEASE ENSURE that you have taken a BACKUP" "Cancel"
close_converter
close_kovira
echo "PASS [$KV_SCENARIO]"
