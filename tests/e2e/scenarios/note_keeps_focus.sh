#!/usr/bin/env bash
# The start-up note shows and closes itself; a note shown while the user types in
# another program leaves the focus there, and the keys typed meanwhile arrive.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
set_setting "CloseButton Click" 1
set_setting "TrayNote OnHide" 1
# A note's time on the screen is a time to see it in: it grows with the machine's load.
note_secs=$(note_seconds 3)
set_setting "Note Seconds" "$note_secs"
set_setting "Notifier Sound" 2
start_kovira
wait_window "$MAIN_TITLE" >/dev/null

step "the start-up note shows and closes itself after $note_secs s"
wait_shown "$NOTE_TITLE" 15
screenshot "$(wait_window "$NOTE_TITLE")" startup_note
wait_hidden "$NOTE_TITLE" 10

start_target

step "the close button hides the main window to the tray with a note"
probe close "$MAIN_TITLE" || fail "could not close the main window"
wait_shown "$NOTE_TITLE" 10
wait_hidden "$MAIN_TITLE" 10
kill -0 "$KOVIRA_PID" 2>/dev/null || fail "Kovira++ ended instead of hiding"

step "the note leaves the focus in the target; keys typed now arrive"
await "window '$TARGET_TITLE' in front" probe wait-foreground "$TARGET_TITLE" 2000 || timed_out "the note took the focus: '$(said_by probe foreground)'"
# The main window was hidden a moment ago; X may still settle its input focus.
focus_window "$TARGET_XID" "$TARGET_TITLE"
type_text "note"
is_shown "$NOTE_TITLE" || step "(the note closed before the typing ended)"
expect_text "$TARGET_TITLE" "note"
wait_hidden "$NOTE_TITLE" 10
await "window '$TARGET_TITLE' in front" probe wait-foreground "$TARGET_TITLE" 2000 || timed_out "the focus left the target"

step "closing the hidden window once more asks nothing and hides again"
probe close "$MAIN_TITLE"
sleep 1  # a time for the program to end: the check is that it does not
kill -0 "$KOVIRA_PID" 2>/dev/null || fail "Kovira++ ended"

step "the tray menu's Exit asks first (setting 8) and ends the program"
tray_menu_exit
question=$(wait_message_box 10)
text_has "$question" "Are you sure you want to exit?" || fail "no question before the exit: '$question'"
deadline=$(kv_deadline 10)
until await "the 'Yes' button" probe press "Kovira++" "Yes"; do  # the box may still be building its buttons
  [ $SECONDS -ge $deadline ] && timed_out "no 'Yes' button in the question within $(kv_secs 10) s"
  sleep 0.1
done
wait_exit "$KOVIRA_PID" 20
echo "PASS [$KV_SCENARIO]"
