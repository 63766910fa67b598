#!/usr/bin/env bash
# "AutoFocus Typing Window" ticked in the LFKs floater: a click on an LFK row gives
# the front and the focus back to the application typed in (the test target, whose
# text box is the window typing remembers), so that keys typed next, without a
# click, reach it. The row of the LFK in use clicked switches typing off, then on
# again. (In global mode the first click switches typing on; in focused mode typing
# is on from the hook, and the option is ticked after it.)
# The keys typed are those typing converts, which the program sends to the window in
# front: Wine does not move the X focus to a window that another process brings
# forward, and the window manager keeps it on the floater that was clicked, so a key
# that passes unconverted would go there.
# Usage: floater_autofocus.sh global|focused (typing in all applications, or in
# the target alone, hooked from the floater).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

MODE="${1:?usage: floater_autofocus.sh global|focused}"
KV_SCENARIO="floater_autofocus-$MODE"

# floater_option N: the stored tick of the floater's option N (from 0), by its
# position in "Settings - Floater.txt".
floater_option() {
  KV_SETTINGS="$KV_INSTALL/Kuvo/Verur Erirer Ivori/Settings - Floater.txt" settings_text |
    awk -v n="$(($1 + 1))" 'take { if (++i == n) v = $0; take = 0 } /^`````/ { take = 1 } END { print v }'
}

# tick_autofocus: ticks "AutoFocus Typing Window" with a click in the floater's
# options list, and waits until the floater has stored the tick.
tick_autofocus() {
  local x y deadline point
  [ "$(floater_option $AUTOFOCUS_OPTION)" = 0 ] || fail "'AutoFocus Typing Window' is ticked before the click"
  point=$(floater_option_point $AUTOFOCUS_OPTION)
  read -r x y <<<"$point"
  xdotool mousemove "$x" "$y" click 1
  deadline=$(kv_deadline 10)
  until [ "$(floater_option $AUTOFOCUS_OPTION)" = 1 ]; do
    [ $SECONDS -ge $deadline ] && fail "the floater did not store 'AutoFocus Typing Window' ticked"
    sleep 0.1
  done
}

# click_row_expect STATE NAME: a click on the LFK's row in the floater (away from its
# check box) switches typing to STATE (ON or OFF), and the target is in front again with
# its text box focused, without a click of its own.
click_row_expect() {
  local absent=$OFF
  [ "$1" = $ON ] || absent=$ON
  xdotool mousemove --window "$floater_xid" "$((cell_x - 150))" "$cell_y" click 1
  wait_colours "$floater_xid" "$KV_SCENARIO.$2" "$1" "$absent" >/dev/null ||
    fail "the row is not painted $([ "$1" = $ON ] && echo selected || echo switched off) after the click"
  await "window '$TARGET_TITLE' in front" probe wait-foreground "$TARGET_TITLE" 5000 ||
    timed_out "the target did not come back to the front after the row click (Wine sees: '$(said_by probe foreground)')"
  wait_target_focus 5
}

case "$MODE" in
  global)
    install_copy
    # The installed settings: typing in all applications, no instant typing. The
    # floater shows at start with its options, "AutoFocus Typing Window" unticked.
    start_with_floater 0 0 0 0 0 0 0 0 1 1
    step "'AutoFocus Typing Window' ticked in the floater"
    tick_autofocus
    start_target
    target_seen_focused
    step "a click on the row switches typing on and gives the target the front back"
    click_row_expect $ON on
    ;;
  focused)
    start_typing_in_one_application
    start_target
    step "the target hooked from the floater: typing converts there"
    hook_target_from_floater
    read -r cell_x cell_y < <(wait_colour "$floater_xid" "$KV_SCENARIO.hooked" $ON) ||
      fail "the row is not painted selected once the target is hooked"
    ;;
  *) fail "unknown mode '$MODE'" ;;
esac

step "keys typed without a click reach the target, converted"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

if [ "$MODE" = focused ]; then
  step "'AutoFocus Typing Window' ticked in the floater, which takes the front for it"
  tick_autofocus
  await "window '$FLOATER_TITLE' in front" probe wait-foreground "$FLOATER_TITLE" 5000 || timed_out "the floater did not take the front for the tick"
fi

step "a click on the same row switches typing off, and gives the target the front back"
click_row_expect $OFF off

step "the row clicked again switches typing on again; keys typed without a click reach the target"
click_row_expect $ON on-again
type_text "vaNakkam"
expect_text "$TARGET_TITLE" "வணக்கம் வணக்கம்"
screenshot "$(x_root_window)" "$KV_SCENARIO.end"
close_kovira
echo "PASS [$KV_SCENARIO]"
