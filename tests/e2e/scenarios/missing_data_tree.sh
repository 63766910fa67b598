#!/usr/bin/env bash
# Kovira++.exe copied alone into a folder: one message names the missing data folder
# and says how to repair the installation; once it is dismissed the program ends.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

KV_INSTALL="$(mktemp -d "${TMPDIR:-/tmp}/kovira-$KV_SCENARIO.XXXXXX")"
cp "$KV_BIN/Kovira++.exe" "$KV_INSTALL/" || fail "no Kovira++.exe in $KV_BIN"

step "the program alone"
start_kovira
texts=$(wait_message_box)
text_has "$texts" "its data folder is missing or empty" || fail "not the missing-tree message: $texts"
text_has "$texts" 'Kuvo\' || fail "the message does not name the folder: $texts"
text_has "$texts" "reinstall Kovira++, or unpack it again with its folder \"Kuvo\" beside Kovira++.exe" ||
  fail "the message does not say how to repair: $texts"
boxes=$(x_search --onlyvisible --name "$(exact_title_pattern "Kovira++")" | wc -l)
[ "$boxes" -eq 1 ] || fail "$boxes message boxes at once"
screenshot "$(first_window --onlyvisible --name "$(exact_title_pattern "Kovira++")")" missing-data-tree-message
press_button "Kovira++" "OK"
wait_exit "$KOVIRA_PID" 20
# The process has ended: no second box and no main window can follow.
probe exists "Kovira++" >/dev/null 2>&1 && fail "a second message box"
probe exists "$MAIN_TITLE" >/dev/null 2>&1 && fail "the main window appeared"
echo "PASS [$KV_SCENARIO]"
