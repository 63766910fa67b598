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
text_has "$texts" "'DT - LdS'" || fail "report of the damaged file: $texts"
press_button "Kovira++" "OK"
xid=$(wait_window "$MAIN_TITLE")
screenshot "$xid" damaged-settings-main-window
list_has "$(settings_text)" yes || fail "the damaged value was lost: $(settings_text)"
close_kovira

step "no settings file"
rm -f "$KV_SETTINGS"
start_kovira
texts=$(wait_message_box)
text_has "$texts" "RFF" || fail "report of the missing file: $texts"
text_has "$texts" "Settings.txt" || fail "the report does not name the file: $texts"
press_button "Kovira++" "OK"
# Every reader of the missing file reports it once (the Settings window reads it too).
deadline=$(kv_deadline 30)
until [ -n "$(x_search --name "$(exact_title_pattern "$MAIN_TITLE")")" ]; do
  [ $SECONDS -ge $deadline ] && fail "the main window did not appear within $(kv_secs 30) s after the reports (shown: '$(shown_titles)')"
  if await "a report's box" probe exists "Kovira++" >/dev/null; then
    await "the report's OK button" probe press "Kovira++" "OK" || true
  fi
  sleep 0.2
done
[ ! -e "$KV_SETTINGS" ] || fail "a settings file was created"
close_kovira
echo "PASS [$KV_SCENARIO]"
