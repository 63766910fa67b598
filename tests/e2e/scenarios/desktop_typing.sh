#!/usr/bin/env bash
# The first typing road of the README on a user's desktop, as run.sh's private display is
# one: a task bar whose X system tray docks every tray icon as a window of its own. Wine's
# notepad is clicked into, typing is switched on by ROAD, and "vaNakkam " typed at once,
# with no further click, gives "வணக்கம் " in notepad. Each switch on adds the language
# indicator's icon to the tray, a change of LFK changes its picture, a switch off takes it
# away: none of them may take Wine's foreground from notepad (keys go to the foreground,
# and a docked icon's window has no text box), which is checked after each switch once
# the tray shows the icons of the new state.
# Usage: desktop_typing.sh ROAD, ROAD one of
#   hotkey     Ctrl+Alt+K on, off and on again (several rounds, no click between);
#   prtscr     PrtScr 1 (Tamil), PrtScr 2 (Hindi: the indicator's LFK changes), PrtScr 0;
#   floater    a row of the LFKs floater, "AutoFocus Typing Window" ticked: each click
#              hands the front back to notepad;
#   tray_menu  the tray menu's "Start/Stop Global Typing" (a right click on the main icon
#              docked in the desktop's tray), then at once a click into notepad.
KV_DESKTOP=1
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

ROAD="${1:?usage: desktop_typing.sh hotkey|prtscr|floater|tray_menu}"
KV_SCENARIO="desktop_typing-$ROAD"
[ -n "$(kv_tray_window)" ] || fail "the display has no system tray: the scenario needs a user's desktop (KV_DESKTOP=1)"

# docked_icons: the tray icons docked in the desktop's task bar, "XID X Y WIDTH HEIGHT" of
# each (windows inside the bar that speak the embedding protocol of tray icons, mapped).
docked_icons() {
  local bar window
  bar=$(first_window --name '^tint2$') || return 0
  for window in $(xwininfo -tree -id "$bar" 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
    [[ "$(xprop -id "$window" _XEMBED_INFO 2>/dev/null)" == *=* ]] && is_viewable "$window" &&
      echo "$((window)) $(window_box "$window")"
  done
  return 0
}

# wait_docked N: waits until the tray holds N docked icons: the main one, and the
# language indicator's while typing is on.
wait_docked() {
  local deadline count
  deadline=$(kv_deadline 10)
  until count=$(docked_icons | grep -c . || true) && [ "$count" = "$1" ]; do
    [ $SECONDS -ge $deadline ] && fail "the desktop's tray holds $count icons after $(kv_secs 10) s, expected $1" \
      "(Wine sees in front: '$(said_by probe foreground)')"
    sleep 0.1
  done
}

# notepad_in_front_after WHAT ICONS: once the tray holds ICONS docked icons (the switch's
# own changes done), notepad is Wine's foreground, and stays so a moment.
notepad_in_front_after() {
  wait_docked "$2"
  # A docked icon's window is mapped into the tray before Wine has taken it in: what it
  # does to the foreground comes a moment after. Checked that nothing happens, so waited.
  sleep 1
  local front
  front="$(probe foreground)"
  [ "$front" = "$NOTEPAD_TITLE" ] || fail "after $1 Wine's foreground is '$front', not notepad" \
    "(X focus: '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)'; tray icons: $(docked_icons | tr '\n' ';'))"
}

# click_into_notepad: a click into the middle of notepad's text, as a user clicks into it.
click_into_notepad() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$NOTEPAD_XID" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$NOTEPAD_XID" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
  await "notepad in front" probe wait-foreground "$NOTEPAD_TITLE" 5000 ||
    timed_out "the click did not bring notepad to the front (Wine sees: '$(said_by probe foreground)')"
}

# type_expect KEYS TEXT: KEYS typed into notepad leave its whole text TEXT.
type_expect() {
  type_text "$1"
  expect_text "$NOTEPAD_TITLE" "$2"
}

# start_notepad_clicked: Wine's notepad of the prefix, clicked into.
start_notepad_clicked() {
  ("$KV_WINE" notepad </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  NOTEPAD_XID=$(wait_window "$NOTEPAD_TITLE")
  is_viewable "$NOTEPAD_XID" || wait_shown "$NOTEPAD_TITLE"
  click_into_notepad
}

# notepad_seen_focused: notepad's text box has the focus and the main window's watch
# timer has run since: the program then knows notepad as the application typed in.
notepad_seen_focused() {
  local x y w h
  read -r x y w h < <(window_box "$NOTEPAD_XID")
  await "the focus in notepad's text" probe wait-focus-at $((x + w / 2)) $((y + h / 2)) 10000 ||
    timed_out "notepad's text did not get the focus within $(kv_secs 10) s (Wine sees: '$(said_by probe foreground)')"
  await "the main window's timer" probe wait-ticks "$MAIN_TITLE" 2 10000 ||
    timed_out "the main window's timer did not fire twice within $(kv_secs 10) s"
}

# tray_menu_switch: the tray menu's "Start/Stop Global Typing", from a right click on
# the main icon (MAIN_ICON, the icon docked while typing was off) and a click on the
# item, the third from the menu's end (a separator and "Exit" below it, 26 pixels a step).
tray_menu_switch() {
  local id x y w h before after menu="" deadline
  deadline=$(kv_deadline 10)
  until read -r id x y w h < <(docked_icons | grep "^$MAIN_ICON "); do
    [ $SECONDS -ge "$deadline" ] &&
      fail "the main icon $MAIN_ICON is not docked in the desktop's tray (docked: $(docked_icons | tr '\n' ';'))"
    sleep 0.1
  done
  before=$(x_search --onlyvisible --name '.*' | sort)
  timeout "$(kv_secs 5)" xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) || true
  xdotool click 3
  deadline=$(kv_deadline 5)
  while [ -z "$menu" ]; do
    [ $SECONDS -ge "$deadline" ] && fail "the tray menu did not open within $(kv_secs 5) s (shown: '$(shown_titles)')"
    sleep 0.1
    after=$(x_search --onlyvisible --name '.*' | sort)
    for menu in $(comm -13 <(echo "$before") <(echo "$after")) ""; do
      [ -n "$menu" ] && [ -z "$(xdotool getwindowname "$menu" 2>/dev/null)" ] && break  # a menu has no title
    done
  done
  read -r x y w h < <(window_box "$menu")
  timeout "$(kv_secs 5)" xdotool mousemove --sync $((x + 20)) $((y + h - 34)) || true
  xdotool click 1
}

# start_beside_notepad: the program with its installed settings (Ctrl+Alt+K and PrtScr with
# a digit switch typing, in all applications), no sound, typing off; then notepad, clicked
# into, and the main icon in the tray.
start_beside_notepad() {
  set_setting "Notifier Sound" 0
  start_kovira
  wait_window "$MAIN_TITLE" >/dev/null
  wait_menu_item "'Start' Global Typing"
  start_notepad_clicked
  wait_docked 1
}

install_copy
case "$ROAD" in
  hotkey)
    start_beside_notepad
    text=""
    for round in 1 2 3; do
      step "round $round: Ctrl+Alt+K switches typing on; notepad stays in front and gets the Tamil word"
      press_keys ctrl+alt+k
      wait_menu_item "'Stop' Global Typing"
      notepad_in_front_after "the hotkey's switch on" 2
      text+="வணக்கம் "
      type_expect "vaNakkam " "$text"
      step "round $round: Ctrl+Alt+K switches typing off; keys pass as they are"
      press_keys ctrl+alt+k
      wait_menu_item "'Start' Global Typing"
      notepad_in_front_after "the hotkey's switch off" 1
      text+="ok "
      type_expect "ok " "$text"
    done
    ;;
  prtscr)
    start_beside_notepad
    step "PrtScr 1: Tamil typing on"
    hotkey_switch 1 "Tamil Typing ON"
    notepad_in_front_after "PrtScr 1" 2
    type_expect "vaNakkam " "வணக்கம் "
    step "PrtScr 2: Hindi typing (the indicator's picture changes)"
    hotkey_switch 2 "Hindi Typing ON"
    notepad_in_front_after "PrtScr 2" 2
    type_expect "namaste " "வணக்கம் नमस्ते "
    step "PrtScr 1 again: Tamil"
    hotkey_switch 1 "Tamil Typing ON"
    notepad_in_front_after "PrtScr 1 again" 2
    type_expect "vaNakkam " "வணக்கம் नमस्ते வணக்கம் "
    step "PrtScr 0: typing off"
    hotkey_switch 0 "Tamil Typing OFF"
    notepad_in_front_after "PrtScr 0" 1
    type_expect "ok" "வணக்கம் नमस्ते வணக்கம் ok"
    ;;
  floater)
    set_setting "Notifier Sound" 0
    # Shown at start without its options list, "AutoFocus Typing Window" ticked.
    start_with_floater 0 0 0 0 0 0 0 1 1 0
    start_notepad_clicked
    wait_docked 1
    notepad_seen_focused
    text=""
    for round in 1 2; do
      step "round $round: a click on the row switches typing on and hands the front back to notepad"
      xdotool mousemove --window "$floater_xid" "$((cell_x - 150))" "$cell_y" click 1
      wait_colours "$floater_xid" "$KV_SCENARIO.on-$round" $ON $OFF >/dev/null || fail "the row is not painted selected"
      notepad_in_front_after "the row click's switch on" 2
      text+="வணக்கம் "
      type_expect "vaNakkam " "$text"
      step "round $round: the row clicked again switches typing off"
      xdotool mousemove --window "$floater_xid" "$((cell_x - 150))" "$cell_y" click 1
      wait_colours "$floater_xid" "$KV_SCENARIO.off-$round" $OFF $ON >/dev/null || fail "the row is not painted switched off"
      notepad_in_front_after "the row click's switch off" 1
      # Keys typing does not convert go where the X focus is, on the floater clicked:
      # a click gives it back to notepad.
      click_into_notepad
      text+="ok "
      type_expect "ok " "$text"
    done
    ;;
  tray_menu)
    start_beside_notepad
    MAIN_ICON=$(docked_icons | cut -d' ' -f1)
    text=""
    for round in 1 2; do
      step "round $round: the tray menu switches typing on; a click into notepad, and the Tamil word arrives"
      # The click at once, as a user clicks: the indicator docks while it is made.
      tray_menu_switch
      click_into_notepad
      wait_menu_item "'Stop' Global Typing"
      notepad_in_front_after "the tray menu's switch on and a click into notepad" 2
      text+="வணக்கம் "
      type_expect "vaNakkam " "$text"
      step "round $round: the tray menu switches typing off"
      tray_menu_switch
      click_into_notepad
      wait_menu_item "'Start' Global Typing"
      notepad_in_front_after "the tray menu's switch off and a click into notepad" 1
      text+="ok "
      type_expect "ok " "$text"
    done
    ;;
  *) fail "unknown road '$ROAD'" ;;
esac
screenshot "$(x_root_window)" "$KV_SCENARIO.end"
close_kovira
echo "PASS [$KV_SCENARIO]"
