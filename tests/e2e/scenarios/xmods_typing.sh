#!/usr/bin/env bash
# The extended modifiers of the built-in Tamil LFK: with "Use extended mappings"
# stored ticked, the modifier key after a letter types its alternative; unticked
# in the main window, the same keys type the plain scheme again.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
set_setting "Extended Mappings" 1

start_kovira
wait_window "$MAIN_TITLE" >/dev/null
start_target

step "PrtScr 1: the built-in Tamil LFK; n then the modifier x gives its alternative"
hotkey_switch 1 "Tamil Typing ON"
type_text "anx "
expect_text "$TARGET_TITLE" "அண் "

step "PrtScr 0: typing off; the box unticked in the main window switches the alternatives off"
hotkey_switch 0 "Tamil Typing OFF"
press_button "$MAIN_TITLE" "Use extended mappings (Lx, rx, nx, etc.)"
wait_setting "Extended Mappings" 0  # the untick, stored
focus_window "$TARGET_XID" "$TARGET_TITLE"
hotkey_switch 1 "Tamil Typing ON"
type_text "anx "
expect_text "$TARGET_TITLE" "அண் அன்ஃஸ் "
close_kovira
echo "PASS [$KV_SCENARIO]"
