#!/usr/bin/env bash
# Typing in one application: the floater's "Hook the Typing Window" ties typing to
# the test target, where it converts;
# with another application in front it pauses (keys pass unchanged); back in the
# target it resumes by itself.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

OTHER_TITLE="OtherApplication"

# to_front XID TITLE ON|OFF: that application comes to the front, and the main
# window's focus watch shows typing resumed (ON) or paused (OFF) in the floater.
# (The two test windows overlap, so a click could land on the other one.)
to_front() {
  focus_window "$1" "$2"
  wait_colours "$floater_xid" "$KV_SCENARIO.state" "$3" "$([ "$3" = $ON ] && echo $OFF || echo $ON)" >/dev/null ||
    fail "typing did not show $([ "$3" = $ON ] && echo on || echo paused) with '$2' in front"
  await "window '$2' in front" probe wait-foreground "$2" 1000 || timed_out "'$2' did not stay in front (Wine sees: '$(said_by probe foreground)')"
}

start_typing_in_one_application
window_shot "$floater_xid" "$KV_SCENARIO.start"

start_program kvtarget.exe "$OTHER_TITLE"
other_xid=$(wait_window "$OTHER_TITLE")
start_target

step "'Hook the Typing Window' ties typing to the target, where it converts"
hook_target_from_floater
window_shot "$floater_xid" "$KV_SCENARIO.hooked"
to_front "$TARGET_XID" "$TARGET_TITLE" $ON
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "another application in front: typing pauses, its keys pass unchanged"
to_front "$other_xid" "$OTHER_TITLE" $OFF
type_text "vaNakkam"
expect_text "$OTHER_TITLE" "vaNakkam"
window_shot "$floater_xid" "$KV_SCENARIO.paused"

step "back in the target: typing resumes by itself"
to_front "$TARGET_XID" "$TARGET_TITLE" $ON
type_text "vaNakkam"
expect_text "$TARGET_TITLE" "வணக்கம் வணக்கம்"

step "and pauses again"
to_front "$other_xid" "$OTHER_TITLE" $OFF
type_text " ok"
expect_text "$OTHER_TITLE" "vaNakkam ok"
close_kovira
echo "PASS [$KV_SCENARIO]"
