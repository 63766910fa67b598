#!/usr/bin/env bash
# The typing mode changed in the main window. Typing in one application, the
# target hooked from the floater and typed in; then "all applications" chosen in
# the main window: the floater lets the target go (its hook option reads "Hook the
# Typing Window" again) and typing is off. Turned on again, keys are converted in
# every application; "that application alone" chosen again switches typing off.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

OTHER_TITLE="OtherApplication"
ALL_APPLICATIONS="Enable typing in all the applications"
ONE_APPLICATION="Enable typing in that application alone"

# hook_option: the text of the floater's "Hook the Typing Window" item.
hook_option() { probe list-items "$FLOATER_TITLE" 0 | tr -d '\r' | sed 's/^\* //' | sed -n 7p; }

# expect_hook_option TEXT: polls the item's text.
expect_hook_option() {
  local got deadline=$(kv_deadline 10)
  until got=$(hook_option) && [ "$got" = "$1" ]; do
    [ $SECONDS -ge $deadline ] && fail "the floater's hook option reads '$got', expected '$1'"
    sleep 0.2
  done
}

# expect_global_typing VALUE: the stored typing mode ("Global Typing").
expect_global_typing() { wait_setting "Global Typing" "$1"; }

# expect_state ON|OFF: the floater paints typing on or off.
expect_state() {
  wait_colours "$floater_xid" "$KV_SCENARIO.state" "$1" "$([ "$1" = $ON ] && echo $OFF || echo $ON)" >/dev/null ||
    fail "the floater does not show typing $([ "$1" = $ON ] && echo on || echo off)"
}

# PrtScr and its digits choose an LFK (setting 10).
start_typing_in_one_application "PrtScr Hotkey" 1
start_program kvtarget.exe "$OTHER_TITLE"
other_xid=$(wait_window "$OTHER_TITLE")
start_target

step "the target hooked from the floater: typing converts there"
hook_target_from_floater
expect_hook_option "Typing Window Hooked"
expect_state $ON
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "'all applications' chosen in the main window: the floater resets, typing is off"
press_button "$MAIN_TITLE" "$ALL_APPLICATIONS"
expect_global_typing 1
expect_hook_option "Hook the Typing Window"
expect_state $OFF
window_shot "$floater_xid" "$KV_SCENARIO.reset"
focus_window "$TARGET_XID" "$TARGET_TITLE"
type_text "ok "
expect_text "$TARGET_TITLE" "வணக்கம் ok "

step "typing on again: keys are converted in every application"
press_keys Print 1
expect_state $ON
focus_window "$TARGET_XID" "$TARGET_TITLE"
type_text "ammA"
expect_text "$TARGET_TITLE" "வணக்கம் ok அம்மா"
focus_window "$other_xid" "$OTHER_TITLE"
type_text "ammA"
expect_text "$OTHER_TITLE" "அம்மா"

step "'that application alone' chosen again: typing is off"
press_button "$MAIN_TITLE" "$ONE_APPLICATION"
expect_global_typing 0
expect_state $OFF
expect_hook_option "Hook the Typing Window"
focus_window "$other_xid" "$OTHER_TITLE"
type_text " ok"
expect_text "$OTHER_TITLE" "அம்மா ok"
close_kovira
echo "PASS [$KV_SCENARIO]"
