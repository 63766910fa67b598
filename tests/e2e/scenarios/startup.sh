#!/usr/bin/env bash
# Kovira.exe starts, shows its main window with its exact caption, and exits cleanly when closed.
source "$(dirname "$0")/../lib.sh"

step "start Kovira.exe"
start_program Kovira.exe
pid=$LAST_PID
xid=$(wait_window "$MAIN_TITLE")
screenshot "$xid" startup-main-window

step "close the main window"
probe close "$MAIN_TITLE" || fail "could not close the main window"
wait_exit "$pid" 20
wait_gone "$MAIN_TITLE"
echo "PASS [$KV_SCENARIO]"
