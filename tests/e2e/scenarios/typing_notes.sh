#!/usr/bin/env bash
# Typing on and off show their notes (setting 13: both), which close themselves after
# setting 15's seconds; the keys typed while a note is up reach the target program.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
set_setting "Notes AllApps" 3
# A note's time on the screen is a time to see it in: it grows with the machine's load.
set_setting "Note Seconds" "$(note_seconds 2)"
set_setting "Notifier Sound" 0
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
wait_shown "$NOTE_TITLE" 15
wait_hidden "$NOTE_TITLE" 10
start_target

step "PrtScr 2: typing on with Hindi; the typing-on note shows and the focus stays"
press_keys Print 2
wait_shown "$NOTE_TITLE" 10
await "window '$TARGET_TITLE' in front" probe wait-foreground "$TARGET_TITLE" 2000 || timed_out "the note took the focus: '$(said_by probe foreground)'"
type_text "namaste "
expect_text "$TARGET_TITLE" "नमस्ते "

step "the note closes itself"
wait_hidden "$NOTE_TITLE" 10

step "PrtScr 0: typing off; the typing-off note shows and closes itself"
press_keys Print 0
wait_shown "$NOTE_TITLE" 10
type_text "ok"
expect_text "$TARGET_TITLE" "नमस्ते ok"
wait_hidden "$NOTE_TITLE" 10
close_kovira
echo "PASS [$KV_SCENARIO]"
