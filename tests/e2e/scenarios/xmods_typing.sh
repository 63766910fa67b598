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
press_keys Print 1
sleep 0.5
type_text "anx "
expect_text "$TARGET_TITLE" "அண் "

step "PrtScr 0: typing off; the box unticked in the main window switches the alternatives off"
press_keys Print 0
sleep 0.5
press_button "$MAIN_TITLE" "Use extended mappings (Lx, rx, nx, etc.)"
sleep 0.5
settings_text | grep -A1 "Extended Mappings" | tail -1 | grep -qx 0 || fail "the untick was not stored"
focus_window "$TARGET_XID" "$TARGET_TITLE"
press_keys Print 1
sleep 0.5
type_text "anx "
expect_text "$TARGET_TITLE" "அண் அன்ஃஸ் "
close_kovira
echo "PASS [$KV_SCENARIO]"
