#!/usr/bin/env bash
# The close button by setting 6: 0 exits, 1 hides to the tray, 2 asks with the
# close dialog (Cancel or Escape keeps the window, "Minimize to Tray" hides it, Exit exits).
# Every exit leaves no Kovira++ process behind.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# start_with_close_button N
start_with_close_button() {
  remove_install || true
  install_copy
  touch -d 2000-01-01 "$(general_settings)"
  set_setting "CloseButton Click" "$1"
  set_setting "Confirm Exit" 0
  set_setting "Notifier Sound" 0
  start_kovira
  wait_window "$MAIN_TITLE" >/dev/null
  wait_shown "$MAIN_TITLE"
}

general_settings() { echo "$KV_INSTALL/Kuvo/Verur Erirer Ivori/Settings - General.txt"; }

# expect_general_settings: the exit wrote the general settings (dated back at the install).
expect_general_settings() {
  [ "$(general_settings)" -nt "$KV_INSTALL/Kovira++.exe" ] || fail "the exit did not write 'Settings - General.txt'"
}

step "setting 6 = 0: the close button exits"
start_with_close_button 0
probe close "$MAIN_TITLE"
wait_exit "$KOVIRA_PID" 20
expect_general_settings

step "setting 6 = 1: the close button hides; the tray menu's Exit exits"
start_with_close_button 1
probe close "$MAIN_TITLE"
wait_hidden "$MAIN_TITLE" 10
sleep 1  # a time for the program to end: the check is that it does not
kill -0 "$KOVIRA_PID" 2>/dev/null || fail "Kovira++ ended instead of hiding"
tray_menu_exit
wait_exit "$KOVIRA_PID" 20
expect_general_settings

step "setting 6 = 2: Cancel keeps the window"
start_with_close_button 2
probe close "$MAIN_TITLE"
wait_window "$CLOSE_DIALOG_TITLE" 10 >/dev/null
text_has "$(dialog_text "$CLOSE_DIALOG_TITLE")" "needs to be running in the background" || fail "not the close dialog"
press_button "$CLOSE_DIALOG_TITLE" "Cancel"
wait_gone "$CLOSE_DIALOG_TITLE" 10
is_shown "$MAIN_TITLE" || fail "Cancel hid the main window"

step "setting 6 = 2: Escape cancels, as the Cancel button does"
probe close "$MAIN_TITLE"
wait_shown "$CLOSE_DIALOG_TITLE" 10
await "window '$CLOSE_DIALOG_TITLE' in front" probe wait-foreground "$CLOSE_DIALOG_TITLE" 5000 ||
  timed_out "the close dialog is not in front to take the key (Wine sees: '$(said_by probe foreground)')"
# The key goes where the X focus is, which Wine's front does not move: on a loaded
# machine the window manager has left it on neither window (1 run of 20 beside a busy
# loop on each core; the screenshot showed both title bars inactive).
focus_window "$(wait_window "$CLOSE_DIALOG_TITLE" 10)" "$CLOSE_DIALOG_TITLE"
press_keys Escape
wait_gone "$CLOSE_DIALOG_TITLE" 10
is_shown "$MAIN_TITLE" || fail "Escape hid the main window"
kill -0 "$KOVIRA_PID" 2>/dev/null || fail "Escape ended Kovira++"

step "setting 6 = 2: Minimize to Tray hides it"
probe close "$MAIN_TITLE"
wait_window "$CLOSE_DIALOG_TITLE" 10 >/dev/null
press_button "$CLOSE_DIALOG_TITLE" "Minimize to Tray"
wait_hidden "$MAIN_TITLE" 10
kill -0 "$KOVIRA_PID" 2>/dev/null || fail "Kovira++ ended instead of hiding"

step "setting 6 = 2: Exit exits"
probe close "$MAIN_TITLE"
wait_window "$CLOSE_DIALOG_TITLE" 10 >/dev/null
press_button "$CLOSE_DIALOG_TITLE" "Exit"
wait_exit "$KOVIRA_PID" 20
expect_general_settings

step "setting 6 = 2: 'Always Exit the Application' then Cancel; the next close exits without asking"
start_with_close_button 2
probe close "$MAIN_TITLE"
# Shown before the click: the dialog's window exists before it is shown, and on a busy
# machine the click can be handled before the dialog shows.
wait_shown "$CLOSE_DIALOG_TITLE" 10
press_button "$CLOSE_DIALOG_TITLE" " Do not ahow this info again. Always 'Exit the Application' when I click the Close(X) button."
wait_setting "CloseButton Click" 0  # the click was handled: the choice is stored at once
is_shown "$CLOSE_DIALOG_TITLE" || fail "ticking the option closed the dialog (shown: '$(shown_titles)')"
press_button "$CLOSE_DIALOG_TITLE" "Cancel"
wait_gone "$CLOSE_DIALOG_TITLE" 10
is_shown "$MAIN_TITLE" || fail "Cancel hid the main window"
[ "$(setting_value "CloseButton Click")" = 0 ] || fail "Cancel undid the stored choice: '$(setting_value "CloseButton Click")'"
probe close "$MAIN_TITLE"
wait_exit "$KOVIRA_PID" 20
echo "PASS [$KV_SCENARIO]"
