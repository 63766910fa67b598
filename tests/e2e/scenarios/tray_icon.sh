#!/usr/bin/env bash
# The main icon stands in the notification area; with the left click set to show
# or hide, a click hides the main window and the next one brings it back.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
set_setting "TrayIcon SingleClick" 0
set_setting "CloseButton Click" 0
set_setting "Notifier Sound" 0
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
wait_shown "$MAIN_TITLE"

step "the main icon is in the tray"
wait_window "Wine System Tray" 20 >/dev/null

step "a left click hides the main window"
click_tray_icon 1
wait_hidden "$MAIN_TITLE" 10

step "the next left click shows it again"
# A click a few pixels away from the last one is never taken for its second click.
click_tray_icon 1 1 6
wait_shown "$MAIN_TITLE" 10

close_kovira
echo "PASS [$KV_SCENARIO]"
