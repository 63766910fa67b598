#!/usr/bin/env bash
# The global hotkey stored in the settings is registered at start-up; pressed in
# another program it switches typing on (Tamil arrives in that program) and off,
# and the keys typed at once after it wait for its switch.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
write_settings "Present Hotkey" "Ctrl+Alt+K" "Include Hotkeys" "0" "Global Typing" "1" "Instant Typing" "0"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
start_target

step "typing is off: keys arrive as they are"
type_text "a"
expect_text "$TARGET_TITLE" "a"
probe settext "$TARGET_TITLE" "" || fail "could not empty the target"

step "the hotkey switches typing on (the Help menu's switch then reads 'Stop')"
wait_menu_item "'Start' Global Typing"
press_keys ctrl+alt+k
wait_menu_item "'Stop' Global Typing"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "the hotkey again switches typing off"
press_keys ctrl+alt+k
wait_menu_item "'Start' Global Typing"
type_text "ok"
expect_text "$TARGET_TITLE" "வணக்கம் ok"
screenshot "$TARGET_XID" global-hotkey-target

# The hotkey, keys typed at once behind it (converted), the hotkey again, keys at once
# behind that (not converted).
hotkey_on_type_hotkey_off_type() {
  press_keys ctrl+alt+k
  type_text "vaNakkam "
  expect_text "$TARGET_TITLE" "வணக்கம் "
  press_keys ctrl+alt+k
  type_text "ok"
  expect_text "$TARGET_TITLE" "வணக்கம் ok"
}

step "keys typed at once after the hotkey meet the state it switches to"
probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
hotkey_on_type_hotkey_off_type
wait_menu_item "'Start' Global Typing"

step "the stored hotkey is kept"
list_has "$(settings_text)" 'Ctrl+Alt+K' || fail "the stored hotkey changed: $(settings_text)"
close_kovira

step "with the GUI thread held, keys typed at once after the hotkey wait for its switch"
# Held 4 s at a time with 1 s between: the hotkey is pressed as a hold begins, so its
# switch runs seconds after the keys typed behind it.
start_kovira KOVIRA_TEST_HOLD_GUI_MS=4000
wait_window "$MAIN_TITLE" >/dev/null
wait_menu_item "'Start' Global Typing"
await "the main window in front" probe wait-foreground "$MAIN_TITLE" 5000 >/dev/null || step "the main window did not take the foreground"
focus_window "$TARGET_XID" "$TARGET_TITLE"
probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
await "the GUI thread to be held" probe wait-held "$MAIN_TITLE" 20000 || timed_out "the GUI thread was not held within $(kv_secs 20) s"
hotkey_on_type_hotkey_off_type
close_kovira
echo "PASS [$KV_SCENARIO]"
