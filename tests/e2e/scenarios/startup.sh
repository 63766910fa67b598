#!/usr/bin/env bash
# Kovira.exe starts, shows its main window with its exact caption, and exits cleanly when closed.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"

step "start Kovira.exe"
start_program Kovira.exe
pid=$LAST_PID
xid=$(wait_window "$MAIN_TITLE")
screenshot "$xid" startup-main-window

step "close the main window (the installed settings ask first: the answer is Exit)"
KOVIRA_PID=$pid
close_kovira
echo "PASS [$KV_SCENARIO]"
