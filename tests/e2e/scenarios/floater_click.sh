#!/usr/bin/env bash
# A click on an LFK row of the LFKs floater switches typing on with that LFK;
# a click on the same row again switches typing off, and a third click on again.
# The starting row (row 1, the built-in Tamil LFK) is painted switched off at
# start: its red "Selected" cell tells where to click.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
# The installed settings: typing for all applications, no instant typing.

# click_floater X Y: a left click in the floater's window.
click_floater() { xdotool mousemove --window "$floater_xid" "$1" "$2" click 1; }

# The floater shows at start ("Start with Kovira++"), its options list hidden.
start_with_floater 0 0 0 0 0 0 0 0 1 0
step "row 1 is at $cell_x,$cell_y in the floater"
start_target

step "typing is off: keys pass unchanged"
type_text "a"
expect_text "$TARGET_TITLE" "a"
probe settext "$TARGET_TITLE" "" || fail "could not empty the target"

step "a click on the row switches typing on with its LFK"
click_floater "$cell_x" "$cell_y"
wait_colours "$floater_xid" "$KV_SCENARIO.on" $ON $OFF >/dev/null || fail "the row is not painted selected"
click_to_front "$TARGET_XID" "$TARGET_TITLE"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "a click on the same row switches typing off"
click_floater "$((cell_x - 150))" "$cell_y"
wait_colours "$floater_xid" "$KV_SCENARIO.off" $OFF $ON >/dev/null || fail "the row is not painted switched off"
click_to_front "$TARGET_XID" "$TARGET_TITLE"
type_text "ok "
expect_text "$TARGET_TITLE" "வணக்கம் ok "

step "a third click switches typing on again"
click_floater "$cell_x" "$cell_y"
wait_colours "$floater_xid" "$KV_SCENARIO.on-again" $ON $OFF >/dev/null || fail "the row is not painted selected again"
click_to_front "$TARGET_XID" "$TARGET_TITLE"
type_text "vaNakkam"
expect_text "$TARGET_TITLE" "வணக்கம் ok வணக்கம்"
close_kovira
echo "PASS [$KV_SCENARIO]"
