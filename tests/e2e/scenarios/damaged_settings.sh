#!/usr/bin/env bash
# A damaged or missing settings file is reported at start-up, and the program still
# starts; a damaged file is not overwritten.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
step "a value that is no number"
write_settings "Smart Editing" "1" "Fast Editing" "yes" "Present Hotkey" "None"

start_kovira
texts=$(wait_message_box)
echo "$texts" | grep -q "'DT - LdS'" || fail "report of the damaged file: $texts"
press_button "Kovira++" "OK"
xid=$(wait_window "$MAIN_TITLE")
screenshot "$xid" damaged-settings-main-window
settings_text | grep -qx yes || fail "the damaged value was lost: $(settings_text)"
close_kovira

step "no settings file"
rm -f "$KV_SETTINGS"
start_kovira
texts=$(wait_message_box)
echo "$texts" | grep -q "RFF" || fail "report of the missing file: $texts"
echo "$texts" | grep -q "Settings.txt" || fail "the report does not name the file: $texts"
press_button "Kovira++" "OK"
wait_window "$MAIN_TITLE" >/dev/null
[ ! -e "$KV_SETTINGS" ] || fail "a settings file was created"
close_kovira
echo "PASS [$KV_SCENARIO]"
