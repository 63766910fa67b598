#!/usr/bin/env bash
# Typing in one application: a click in the floater's grid does nothing while no
# window is hooked (after the two clicks of the start-up row); PrtScr 1 ties
# typing to the application in front and switches it on, PrtScr 1 again off.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
choose_typing_in_one_application
start_with_floater 0 0 0 0 0 0 0 0 1 0
start_target

step "no window hooked: a click in the floater changes nothing"
xdotool mousemove --window "$floater_xid" "$cell_x" "$cell_y" click 1
# The grid's first click shows its hint for focused typing.
hint=$(wait_message_box 10)
text_has "$hint" "Hook the Typing Window" || fail "no hint for focused typing: '$hint'"
probe close "Kovira++" || true
await "the hint to go away" probe wait-gone "Kovira++" 5000 || true
window_shot "$floater_xid" "$KV_SCENARIO.after-click"
[ -n "$(colour_centre "$KV_ARTIFACTS/$KV_SCENARIO.after-click.png" FF0000)" ] || fail "the click changed the row"
click_to_front "$TARGET_XID" "$TARGET_TITLE"
type_text "a"
expect_text "$TARGET_TITLE" "a"

step "PrtScr 1 switches typing on for the application in front"
hotkey_switch 1 "Tamil Typing ON"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "aவணக்கம் "

step "PrtScr 1 again in the same application switches typing off"
hotkey_switch 1 "Tamil Typing OFF"
type_text "ok"
expect_text "$TARGET_TITLE" "aவணக்கம் ok"
close_kovira
echo "PASS [$KV_SCENARIO]"
