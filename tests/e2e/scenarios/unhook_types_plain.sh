#!/usr/bin/env bash
# Typing in one application: "Hook the Typing Window" ties typing to the test target,
# where it converts; unticked again in the floater (which has the focus then), typing
# goes off, and keys typed back in the formerly hooked target pass unconverted.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

start_typing_in_one_application
start_target

step "'Hook the Typing Window' ties typing to the target, where it converts"
hook_target_from_floater
wait_colours "$floater_xid" "$KV_SCENARIO.hooked" $ON $OFF >/dev/null || fail "typing did not show on"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "the option unticked in the floater: typing goes off"
hook_point=$(floater_option_point $HOOK_OPTION)
read -r hook_x hook_y <<<"$hook_point"
xdotool mousemove "$hook_x" "$hook_y" click 1
wait_colours "$floater_xid" "$KV_SCENARIO.unhooked" $OFF $ON >/dev/null ||
  fail "typing did not show off (the floater: $KV_ARTIFACTS/$KV_SCENARIO.unhooked.png)"

step "back in the formerly hooked target, keys pass unconverted"
focus_window "$TARGET_XID" "$TARGET_TITLE"
type_text "amma "
expect_text "$TARGET_TITLE" "வணக்கம் amma "
# The main window's watch has run with the target in front: typing stays off.
await "the main window's timers" probe wait-ticks "$MAIN_TITLE" 3 10000 || timed_out "the main window's timer does not run"
type_text "ok"
expect_text "$TARGET_TITLE" "வணக்கம் amma ok"
close_kovira
echo "PASS [$KV_SCENARIO]"
