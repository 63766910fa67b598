#!/usr/bin/env bash
# Kovira++.exe starts, shows its main window with its exact caption, and exits cleanly when closed.
# It runs from its own copy of the install, since the exit writes the settings files.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

step "start Kovira++.exe"
install_copy
start_kovira
xid=$(wait_window "$MAIN_TITLE")
screenshot "$xid" startup-main-window

step "close the main window (the installed settings ask first: the answer is Exit)"
close_kovira
echo "PASS [$KV_SCENARIO]"
