#!/usr/bin/env bash
# Ctrl+Alt+K, the global hotkey, switches typing on and puts nothing of its own into the
# window in front, whatever switched typing off before it: a click on the LFK's row in
# the LFKs floater or in the main window's LFK grid, a click on the tray icon, PrtScr 0,
# the hotkey itself; in focused mode, "Hook the Typing Window" unticked. Each time a
# word typed before is there, a click goes into the target, the hotkey is pressed, and
# the target holds nothing new; a word typed then comes out in Tamil behind the others.
# (The hotkey's K once came out as its Tamil letter after a click switched typing off.)
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

TYPED=""  # what the target holds

# type_word: "vaNakkam " typed in the target, where it comes out in Tamil behind what it held.
type_word() {
  type_text "vaNakkam "
  TYPED+="வணக்கம் "
  expect_text "$TARGET_TITLE" "$TYPED"
}

# typing_on / typing_off: waits until the program shows typing on / off: the main menu's
# switch in all applications; the floater's row in focused mode (the menu shows only off).
typing_on() {
  if [ "$MODE" = all ]; then
    wait_menu_item "'Stop' Global Typing"
  else
    wait_colours "$floater_xid" "$KV_SCENARIO.$ROUND.on" $ON $OFF >/dev/null ||
      fail "$ROUND: the floater does not show typing on ($KV_ARTIFACTS/$KV_SCENARIO.$ROUND.on.png)"
  fi
}
typing_off() {
  wait_menu_item "'Start' Global Typing"
  if [ "$MODE" = one ]; then
    wait_colours "$floater_xid" "$KV_SCENARIO.$ROUND.off" $OFF $ON >/dev/null ||
      fail "$ROUND: the floater does not show typing off ($KV_ARTIFACTS/$KV_SCENARIO.$ROUND.off.png)"
  fi
}

# hotkey_types_nothing ROUND: typing is off; a click into the target and Ctrl+Alt+K switch
# it on, and the target holds what it held; then a word typed comes out behind it.
hotkey_types_nothing() {
  ROUND="$1"
  step "$ROUND: a click into the target, then Ctrl+Alt+K: typing on, nothing typed"
  click_to_front "$TARGET_XID" "$TARGET_TITLE"
  press_keys ctrl+alt+k
  typing_on
  # Whatever the hotkey would type has gone once its switch has let its keys go: a
  # moment's wait before the look that must find nothing new.
  sleep "$(kv_secs 1)"
  local got
  got=$(read_text "$TARGET_TITLE") || fail "could not read the target"
  [ "$got" = "$TYPED" ] ||
    fail "$ROUND: Ctrl+Alt+K put '${got#"$TYPED"}' into the target (it holds '$got', typed was '$TYPED')"
  type_word
}

# click_into_target: a click into the target while typing is on (the mouse hook sees it).
click_into_target() { click_to_front "$TARGET_XID" "$TARGET_TITLE"; }

# click_main_grid_row: a click on the LFK's row in the main window's LFK grid, with the
# main window in front. The row of the LFK in use is the one drawn pale green (typing
# on); its cells are looked for in the grid's left part, which shows the LFKs' names
# (the help column on the right has pale green rows of its own).
PALE_GREEN=EFFFEF
click_main_grid_row() {
  local main_xid left top right bottom at="" x y shot="$KV_ARTIFACTS/$KV_SCENARIO.main-grid.png" deadline
  main_xid=$(wait_window "$MAIN_TITLE")
  focus_window "$main_xid" "$MAIN_TITLE"
  xdotool windowraise "$main_xid"
  local answer
  answer="$(probe child-rect "$MAIN_TITLE" KoviraGrid)" || fail "no LFK grid in the main window: $(probe_reason)"
  read -r left top right bottom <<<"$answer"
  deadline=$(kv_deadline 10)
  while :; do
    import -window root -crop "$(((right - left) * 2 / 5))x$((bottom - top))+$left+$top" +repage "$shot" ||
      fail "no picture of the main window's grid"
    at=$(colour_centre "$shot" $PALE_GREEN)
    [ -n "$at" ] && break
    [ $SECONDS -ge $deadline ] && fail "the main window's grid shows no LFK in use within $(kv_secs 10) s ($shot)"
    sleep 0.2
  done
  read -r x y <<<"$at"
  xdotool mousemove $((left + x)) $((top + y)) click 1
}

install_copy
# The installed settings: Ctrl+Alt+K the global hotkey, typing for all applications; and
# a left click on the tray icon starts or stops typing.
set_setting "TrayIcon SingleClick" 1
# In focused mode, no box when the option hooks or unhooks the target (it would take the front).
set_setting "Floater HookMessage" 0
set_setting "Floater UnhookMessage" 0
MODE=all
start_with_floater 0 0 0 0 0 0 0 0 1 0
start_target
hotkey_types_nothing "the first hotkey"

step "a click on the LFK's row in the floater switches typing off"
xdotool mousemove --window "$floater_xid" "$((cell_x - 150))" "$cell_y" click 1
typing_off
hotkey_types_nothing "after the floater's row"

step "a click on the LFK's row in the main window's grid switches typing off"
click_main_grid_row
typing_off
hotkey_types_nothing "after the main window's grid"

step "a click on the tray icon switches typing off"
click_tray_icon 1
typing_off
hotkey_types_nothing "after the tray icon"

step "a click into the target, then PrtScr 0 switches typing off"
click_into_target
# Apart as a hand presses them: after a click, a key pressed within 56 ms of the one
# before breaks the context, and 0 would be typed.
xdotool key --delay 150 Print 0
typing_off
hotkey_types_nothing "after PrtScr 0"

step "a click into the target, then Ctrl+Alt+K switches typing off"
click_into_target
press_keys ctrl+alt+k
typing_off
hotkey_types_nothing "after the hotkey"
screenshot "$TARGET_XID" "$KV_SCENARIO.all-applications"
close_kovira

step "focused mode: 'Hook the Typing Window' ties typing to the target"
choose_typing_in_one_application
MODE=one ROUND="hooked"
start_with_floater 0 0 0 0 0 0 0 0 1 1
focus_window "$TARGET_XID" "$TARGET_TITLE"
hook_target_from_floater
typing_on
type_word

step "the option unticked in the floater switches typing off"
hook_point=$(floater_option_point $HOOK_OPTION)
read -r hook_x hook_y <<<"$hook_point"
xdotool mousemove "$hook_x" "$hook_y" click 1
typing_off
hotkey_types_nothing "after 'Hook the Typing Window' unticked"
screenshot "$TARGET_XID" "$KV_SCENARIO.focused"
close_kovira
echo "PASS [$KV_SCENARIO]"
