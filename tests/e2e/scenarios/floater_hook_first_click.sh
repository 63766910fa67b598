#!/usr/bin/env bash
# Typing in one application as a new user takes it up, with the installed floater
# options ("Always on Top", "AutoFocus Typing Window"): the program and notepad
# started, a click into notepad, "Hook the Typing Window" ticked in the floater and
# its box answered with a mouse click on OK. Hooking switches typing on, and it is on
# once the box is gone; then every single click on the row switches typing, the
# first one after the box and the first one after a click into notepad alike.
# The box takes the front from notepad: once it is answered, notepad has it again,
# so that a word typed straight after OK reaches notepad.
# Typing on shows in the row (green "Selected" cell) and in notepad (keys typed
# there come out in Tamil); off, red and plain keys.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# expect_row STATE NAME WHAT: the row is painted STATE (ON or OFF) and not the other.
expect_row() {
  local absent=$OFF
  [ "$1" = $ON ] || absent=$ON
  wait_colours "$floater_xid" "$KV_SCENARIO.$2" "$1" "$absent" >/dev/null ||
    fail "$3: the row is not painted $([ "$1" = $ON ] && echo "selected (typing on)" || echo "switched off (typing off)")" \
      "(see $KV_ARTIFACTS/$KV_SCENARIO.$2.png; Wine sees in front: '$(said_by probe foreground)')"
}

# click_row: one click on the LFK's row in the floater (away from its check box).
click_row() { xdotool mousemove --window "$floater_xid" "$((cell_x - 150))" "$cell_y" click 1; }

# click_into_notepad: one click into notepad's text, as a user goes back to typing:
# low in it, below the floater, which stands over notepad's top left. Each click lands
# a little right of the one before: two in a row at one point would be a double
# click, which selects the last word typed (and the next keys would replace it).
NOTEPAD_CLICKS=0
click_into_notepad() {
  local x y w h
  read -r x y w h < <(window_box "$NOTEPAD_XID")
  NOTEPAD_CLICKS=$((NOTEPAD_CLICKS + 1))
  x=$((x + w / 2 + 20 * NOTEPAD_CLICKS)) y=$((y + h * 4 / 5))
  xdotool mousemove "$x" "$y" click 1
  await "window '$NOTEPAD_TITLE' in front" probe wait-foreground "$NOTEPAD_TITLE" 5000 ||
    timed_out "notepad did not come to the front for the click (Wine sees: '$(said_by probe foreground)')"
  await "the focus at that point" probe wait-focus-at "$x" "$y" 10000 || timed_out "notepad's text did not get the focus"
}

# type_in_notepad KEYS TEXT: KEYS typed in notepad, which then holds TEXT.
type_in_notepad() {
  await "window '$NOTEPAD_TITLE' in front" probe wait-foreground "$NOTEPAD_TITLE" 5000 ||
    timed_out "notepad is not in front to type in (Wine sees: '$(said_by probe foreground)')"
  type_text "$1"
  expect_text "$NOTEPAD_TITLE" "$2"
}

install_copy
choose_typing_in_one_application
# The installed floater options, the floater shown at start.
start_with_floater 0 1 0 0 0 0 0 1 1 1

step "notepad started; a click into it"
start_notepad
click_into_notepad
# The main window's watch timer learns from its ticks which application is in front.
await "the main window's timers" probe wait-ticks "$MAIN_TITLE" 2 10000 || timed_out "the main window's timer does not run"

step "'Hook the Typing Window' ticked in the floater"
hook_point=$(floater_option_point $HOOK_OPTION)
read -r hook_x hook_y <<<"$hook_point"
xdotool mousemove "$hook_x" "$hook_y" click 1
box=$(wait_message_box)
text_has "$box" "has been hooked" && text_has "$box" "$NOTEPAD_TITLE" || fail "not the box of the hook: '$(one_line "$box")'"
screenshot "$(x_root_window)" "$KV_SCENARIO.box"

step "the box closed with a click on OK: typing is on"
answer="$(probe child-rect "Kovira++" button)" || fail "no OK button in the box: $(probe_reason)"
read -r left top right bottom <<<"$answer"
xdotool mousemove "$(((left + right) / 2))" "$(((top + bottom) / 2))" click 1
await "window 'Kovira++' to go away" probe wait-gone "Kovira++" 5000 || timed_out "the box did not close on the click on OK"
expect_row $ON hooked "after the box"
screenshot "$(x_root_window)" "$KV_SCENARIO.after-box"

step "a word typed straight after OK reaches notepad"
# No click anywhere: the hooked window has the front and the keyboard again.
type_in_notepad "vaNakkam " "வணக்கம் "

step "one click on the row switches typing off; notepad is in front again"
click_row
expect_row $OFF first-click "the first click after the box"
await "window '$NOTEPAD_TITLE' in front" probe wait-foreground "$NOTEPAD_TITLE" 5000 ||
  timed_out "notepad did not come to the front for the row click (Wine sees: '$(said_by probe foreground)')"
# Wine leaves the keyboard with the floater that was clicked: a click gives it to notepad.
click_into_notepad
type_in_notepad "abc " "வணக்கம் abc "

step "a click into notepad, then one click on the row switches typing on"
click_into_notepad
click_row
expect_row $ON after-notepad-on "the first click after a click into notepad"
# Converted keys go to the window in front, wherever the keyboard is.
type_in_notepad "vaNakkam " "வணக்கம் abc வணக்கம் "

step "a click into notepad, then one click on the row switches typing off"
click_into_notepad
click_row
expect_row $OFF after-notepad-off "the first click after typing in notepad"
click_into_notepad
type_in_notepad "abc" "வணக்கம் abc வணக்கம் abc"
screenshot "$(x_root_window)" "$KV_SCENARIO.end"
close_kovira
echo "PASS [$KV_SCENARIO]"
