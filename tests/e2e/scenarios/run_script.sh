#!/usr/bin/env bash
# scripts/run.sh as a user runs it, once the machine is set up and the program built: it
# chooses the program for this machine (the 32-bit one where the kernel runs 32-bit code,
# else the x86-64 build), starts it with the shipped settings, and the global hotkey then
# switches typing on in another program, started by the command run.sh prints for it, where
# Tamil arrives. KV_RUN_STARTS=N starts it N times over (each start typed into and closed);
# KV_RUN_ROUTE=qemu asks run.sh for the 32-bit program through qemu-i386
# (KV_WINE32_ROUTE=qemu, as a user would).
# run_script.sh private_display: run.sh with no display, as on a machine without one: the
# private display it starts is a desktop: the program's tray icon shows, uncovered by any
# window, from the start and once notepad (started by the command run.sh prints) is up;
# notepad minimised by its title bar's button comes back by a click on its task bar button,
# and by Alt+Tab, in X and in Wine; the note the hotkey shows sits on the task bar, within
# the work area the bar leaves; the main window's title bar works as on a desktop
# (dragged, it moves the window; its close button asks, in the "Exit" dialog), and the
# display ends with the program.
# run_script.sh twice: a second run.sh with no display, in another terminal beside the first:
# it says that Kovira++ already runs and on which display, and ends nothing; the first
# program still types, and ends by its own Exit.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"

# run.sh runs the program where the build put it: here a build folder of the scenario's
# own, with the programs as built and the data tree as shipped, so that what this run saves
# stays out of the real build.
build_root="$(cd "$KV_BIN/../.." && pwd)"
tree="$KV_TMP/build"
copied=""
for bin in windows windows64; do
  [ -f "$build_root/$bin/bin/Kovira++.exe" ] || continue
  mkdir -p "$tree/$bin/bin/${KV_GLYPH_LISTER%/*}"
  cp "$build_root/$bin/bin/Kovira++.exe" "$tree/$bin/bin/" || fail "could not copy $bin's Kovira++.exe"
  cp -r "$KV_ROOT/data/Kuvo/." "$tree/$bin/bin/Kuvo/" || fail "could not copy the data tree"
  cp "$build_root/$bin/bin/$KV_GLYPH_LISTER" "$tree/$bin/bin/$KV_GLYPH_LISTER" 2>/dev/null || true
  copied+=" $bin"
done
[ -n "$copied" ] || fail "no Kovira++.exe built in $build_root"
[ -d "$build_root/wine32-route" ] && ln -s "$build_root/wine32-route" "$tree/wine32-route"
# The session's prefix is ready: run.sh must not make it again (a user's first run does, once).
touch "$WINEPREFIX/.kovira-ready"
kv_fonts_recipe >"$WINEPREFIX/.kovira-fonts"

kernel_runs_32bit=yes
[ "$(kv_wine32_route)" = native ] || kernel_runs_32bit=no

# start_target_printed LOG: the test target started by the command run.sh printed for
# starting notepad beside the program (LOG: what run.sh said), as a user copies it: in
# another prefix or on another display the keys typed would never reach it.
start_target_printed() {
  local said command
  said="$(sed -n "s/.*run this in another terminal: //p" "$1")"
  [[ "$said" == *" notepad &" ]] || fail "run.sh printed no command that starts notepad: $(one_line "$(cat "$1")")"
  command="${said% notepad &}"
  step "the target started as run.sh said: $command ./kvtarget.exe"
  (cd "$KV_BIN" && eval "$command ./kvtarget.exe" </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  TARGET_PID=$!
  TARGET_XID=$(wait_window "$TARGET_TITLE") || fail "the target started as run.sh said showed no window"
  focus_window "$TARGET_XID" "$TARGET_TITLE"
}

# hotkey_types_tamil: in the target, focused and emptied, the global hotkey switches typing
# on and "vaNakkam " arrives as Tamil.
hotkey_types_tamil() {
  probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
  wait_menu_item "'Start' Global Typing"
  press_keys ctrl+alt+k
  wait_menu_item "'Stop' Global Typing"
  type_text "vaNakkam "
  expect_text "$TARGET_TITLE" "வணக்கம் "
}

# run_once N: run.sh started, Tamil typed through the hotkey, the program closed.
run_once() {
  local log="$KV_ARTIFACTS/$KV_SCENARIO.run-$1.log" said
  step "start $1: bash scripts/run.sh"
  # As a user's shell has it: no route asked for, the machine's own display and prefix.
  # Where this run emulates the 32-bit programs, the machine is taken for one whose kernel
  # runs no 32-bit code, as it may be.
  local asked=()
  [ -z "${KV_RUN_ROUTE:-}" ] || asked=("KV_WINE32_ROUTE=$KV_RUN_ROUTE")
  (exec env -u KV_WINE32_ROUTE -u WINEARCH "${asked[@]}" KOVIRA_BUILD="$tree" KOVIRA_RUN_NO_BUILD=1 KOVIRA_WINEPREFIX="$WINEPREFIX" \
    KV_KERNEL_RUNS_32BIT="$kernel_runs_32bit" bash "$KV_ROOT/scripts/run.sh" </dev/null >"$log" 2>&1) &
  KV_PIDS+=($!)
  KOVIRA_PID=$!
  wait_window "$MAIN_TITLE" 60 >/dev/null
  said="$(grep 'run: starting' "$log" || true)"
  [ -n "$said" ] || fail "run.sh did not say which program it started: $(one_line "$(cat "$log")")"
  if [ "${KV_RUN_ROUTE:-}" = qemu ]; then
    text_has "$said" "/windows/bin/Kovira++.exe: the 32-bit program, through qemu-i386" || fail "run.sh started another program: $said"
  elif [ "$kernel_runs_32bit" = yes ]; then
    text_has "$said" "/windows/bin/Kovira++.exe: the 32-bit program" || fail "run.sh started another program: $said"
  else
    text_has "$said" "/windows64/bin/Kovira++.exe: the x86-64 build" || fail "run.sh started another program: $said"
    grep -q "kernel runs no 32-bit code: starting the x86-64 build" "$log" || fail "run.sh did not say why: $(one_line "$(cat "$log")")"
  fi
  [ "$1" -gt 1 ] || step "${said#*run: }"
  if [ -z "${TARGET_XID:-}" ]; then start_target_printed "$log"; else focus_window "$TARGET_XID" "$TARGET_TITLE"; fi
  hotkey_types_tamil
  [ "$1" -gt 1 ] || screenshot "$TARGET_XID" run-script-target
  close_kovira
}

# frame_extents XID: "LEFT RIGHT TOP BOTTOM", the window manager's frame around the window.
frame_extents() {
  local said
  said="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)" && [[ "$said" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] ||
    fail "window $1 has no frame from the window manager ($(one_line "${said:-no answer}"))"
  echo "${BASH_REMATCH[@]:1}"
}
# title_bar_point XID: "X Y" on the screen of a point of the window's title bar, clear of its
# buttons; close_button_point XID: of its close button, which openbox puts last at the title
# bar's right end, a square as tall as the bar less its padding.
title_bar_point() {
  local x y w _ top
  read -r x y w _ <<<"$(window_box "$1")"
  read -r _ _ top _ <<<"$(frame_extents "$1")"
  echo "$((x + w / 3)) $((y - top / 2))"
}
close_button_point() {
  local x y w _ right top
  read -r x y w _ <<<"$(window_box "$1")"
  read -r _ right top _ <<<"$(frame_extents "$1")"
  echo "$((x + w + right - top / 2 - 2)) $((y - top / 2))"
}

# iconify_button_point XID: "X Y" on the screen of the window's minimise button: openbox's
# title bar buttons (its layout: icon, title, minimise, maximise, close) are squares of
# their own, the minimise one third from the right.
iconify_button_point() {
  local frame tree buttons top
  frame="$(x_frame "$1")"
  read -r _ _ top _ <<<"$(frame_extents "$1")"
  tree="$(xwininfo -tree -id "$frame")"
  # Mapped squares within the title bar's height; unmapped buttons sit at +0+0.
  local line re=' ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) +\+(-?[0-9]+)\+(-?[0-9]+)$' size
  buttons="$(while IFS= read -r line; do
      [[ "$line" =~ $re ]] || continue
      size="${BASH_REMATCH[1]}"
      [ "$size" = "${BASH_REMATCH[2]}" ] && [ "$size" -ge 6 ] && [ "$size" -lt "$top" ] || continue
      [ "${BASH_REMATCH[3]},${BASH_REMATCH[4]}" != 0,0 ] || continue
      echo "$((BASH_REMATCH[5] + size / 2)) $((BASH_REMATCH[6] + size / 2))"
    done <<<"$tree" | sort -n | uniq)"
  local squares
  mapfile -t squares <<<"$buttons"
  [ "${#squares[@]}" -ge 4 ] || fail "window $1's title bar shows no minimise button (its squares: $(one_line "$buttons"))"
  echo "${squares[-3]}"
}

# x_state XID: "iconic", "normal" or "withdrawn": the window manager's state of the window
# (WM_STATE).
x_state() {
  local said
  said="$(xprop -id "$1" WM_STATE 2>/dev/null)" || { echo gone; return 0; }
  case "$said" in
    *"window state: Iconic"*) echo iconic ;;
    *"window state: Normal"*) echo normal ;;
    *) echo withdrawn ;;
  esac
}

# wait_shown_as XID TITLE STATE HOW: waits until the window is in STATE ("minimized" or
# "normal") in X (WM_STATE, and mapped when normal) and in Wine (kvprobe wait-state); HOW
# says what was done to it.
wait_shown_as() {
  local xid="$1" title="$2" state="$3" how="$4" x_wanted=normal deadline
  [ "$state" = minimized ] && x_wanted=iconic
  deadline=$(kv_deadline 10)
  until [ "$(x_state "$xid")" = "$x_wanted" ] && { [ "$x_wanted" = iconic ] || is_viewable "$xid"; }; do
    [ $SECONDS -ge $deadline ] && fail "'$title' $how is $(x_state "$xid") in X after $(kv_secs 10) s (wanted $x_wanted)"
    sleep 0.1
  done
  await "'$title' to be $state in Wine" probe wait-state "$title" "$state" 10000 >"$KV_TMP/state.txt" ||
    timed_out "'$title' $how is $x_wanted in X but $(one_line "$(cat "$KV_TMP/state.txt")") in Wine after $(kv_secs 10) s"
}

# tray_icon_windows: the X windows of the program's tray icons, one a line, once they show:
# in the display's system tray (the task bar's) where it has one; else Wine's own
# "Wine System Tray" window, where Wine puts the icons without one.
tray_icon_windows() {
  local deadline icons
  if [ -z "$(kv_tray_window)" ]; then
    wait_window "Wine System Tray" 30
    return 0
  fi
  deadline=$(kv_deadline 30)
  until icons="$(docked_icons)" && [ -n "$icons" ]; do
    [ $SECONDS -ge $deadline ] && fail "no tray icon docked in the display's system tray within $(kv_secs 30) s"
    sleep 0.2
  done
  echo "$icons"
}

# docked_icons: the tray icons docked in the display's bar, one X window a line: Wine's
# icons are windows of its desktop process (explorer.exe), shown inside a dock's window.
docked_icons() {
  local icon
  for icon in $(x_search --class '^explorer\.exe$'); do
    is_viewable "$icon" && in_dock "$icon" && printf '0x%x\n' "$icon"
  done
  return 0
}

# in_dock XID: the window is inside a window of the dock type (a bar's).
in_dock() {
  local w="$1" root
  root=$(x_root_window)
  while w=$(xwininfo -tree -id "$w" | awk '/Parent window id:/ && !p { p = $4 } END { print p }') && [ "$w" != "$root" ]; do
    [[ "$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *_NET_WM_WINDOW_TYPE_DOCK* ]] && return 0
  done
  return 1
}

# covering_windows XID: the shown top-level windows stacked above XID's that overlap it on
# the screen, one "WINDOW 'TITLE' X,Y WxH" a line.
covering_windows() {
  local own x y w h child cx cy cw ch
  own="$(x_frame "$1")"
  read -r x y w h <<<"$(window_box "$1")"
  # The root window's children, from the top of the stack down (as xwininfo lists them).
  for child in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
    [ "$((child))" != "$((own))" ] || break
    is_viewable "$child" || continue
    read -r cx cy cw ch <<<"$(window_box "$child")"
    [ "$cx" -lt $((x + w)) ] && [ $((cx + cw)) -gt "$x" ] && [ "$cy" -lt $((y + h)) ] && [ $((cy + ch)) -gt "$y" ] || continue
    echo "$child '$(xwininfo -tree -id "$child" | awk -F'"' 'NF > 2 && !t { t = $2 } END { print t }')' $cx,$cy ${cw}x$ch"
  done
}

# expect_tray_icon_uncovered WHEN: the program's tray icons are shown and no window covers them.
expect_tray_icon_uncovered() {
  local icon covered box said=""
  for icon in $(tray_icon_windows); do
    is_viewable "$icon" || fail "the program's tray icon (window $icon) is not shown $1"
    box="$(window_box "$icon")"
    covered="$(covering_windows "$icon")"
    [ -z "$covered" ] || fail "the program's tray icon (window $icon at $box) is covered $1 by: $(one_line "$covered")"
    said+=" $icon at ($box)"
  done
  step "the program's tray icons are uncovered $1:$said"
}

# notepad_comes_back LOG MAIN: notepad started by the command run.sh printed (LOG: what it
# said), minimised by its title bar's button, comes back by its task bar button and by
# Alt+Tab (from the main window, X window MAIN).
notepad_comes_back() {
  local said command notepad px py
  said="$(sed -n "s/.*run this in another terminal: //p" "$1")"
  [[ "$said" == *" notepad &" ]] || fail "run.sh printed no command that starts notepad: $(one_line "$(cat "$1")")"
  command="${said% &}"
  step "notepad started as run.sh said: $command"
  (eval "$command" </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  notepad=$(wait_window "$NOTEPAD_TITLE")
  focus_window "$notepad" "$NOTEPAD_TITLE"
  expect_tray_icon_uncovered "with notepad up"
  screenshot "$(x_root_window)" run-script-private-display-notepad

  read -r px py <<<"$(iconify_button_point "$notepad")"
  xdo_sync mousemove --sync "$px" "$py"
  xdotool click 1
  wait_shown_as "$notepad" "$NOTEPAD_TITLE" minimized "after a click on its title bar's minimise button"
  step "notepad minimised by its title bar's button"
  # The task bar tells where the window's button is (_NET_WM_ICON_GEOMETRY, on the window).
  local button deadline
  deadline=$(kv_deadline 10)
  until button="$(xprop -id "$notepad" _NET_WM_ICON_GEOMETRY 2>/dev/null)" &&
    [[ "$button" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]]; do
    [ $SECONDS -ge $deadline ] && fail "minimised notepad has no task bar button within $(kv_secs 10) s" \
      "(its _NET_WM_ICON_GEOMETRY: $(one_line "${button:-no answer}"))"
    sleep 0.1
  done
  px=$((BASH_REMATCH[1] + BASH_REMATCH[3] / 2)) py=$((BASH_REMATCH[2] + BASH_REMATCH[4] / 2))
  screenshot "$(x_root_window)" run-script-private-display-minimised
  xdo_sync mousemove --sync "$px" "$py"
  xdotool click 1
  wait_shown_as "$notepad" "$NOTEPAD_TITLE" normal "minimised, after a click on its task bar button at ($px, $py)"
  step "notepad back by its task bar button"

  # Minimised once more, Alt+Tab brings it back (the main window is in front meanwhile).
  read -r px py <<<"$(iconify_button_point "$notepad")"
  xdo_sync mousemove --sync "$px" "$py"
  xdotool click 1
  wait_shown_as "$notepad" "$NOTEPAD_TITLE" minimized "after a second click on its minimise button"
  # The window manager gives the focus to the main window, the one left; Alt+Tab goes from there.
  deadline=$(kv_deadline 10)
  until [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$(($2))" ]; do
    [ $SECONDS -ge $deadline ] && fail "with notepad minimised the main window (window $2) did not get the X focus within" \
      "$(kv_secs 10) s (X focus: $(xdotool getwindowfocus 2>/dev/null || echo none))"
    sleep 0.1
  done
  press_keys alt+Tab
  wait_shown_as "$notepad" "$NOTEPAD_TITLE" normal "minimised, after Alt+Tab"
  step "notepad back by Alt+Tab"
  # Out of the main window's way for what follows.
  xdo_sync windowminimize --sync "$notepad"
}

# note_above_bar: the note the hotkey shows (typing switched on) lies within the work area,
# which leaves the task bar's strip out: it sits on the bar, not under it.
note_above_bar() {
  local note said ax ay aw ah x y w h screen_h deadline
  press_keys ctrl+alt+k
  note=$(wait_window "$NOTE_TITLE")
  deadline=$(kv_deadline 10)
  until is_viewable "$note"; do
    [ $SECONDS -ge $deadline ] && fail "the note '$NOTE_TITLE' was not shown within $(kv_secs 10) s of the hotkey"
    sleep 0.1
  done
  said="$(xprop -root _NET_WORKAREA 2>/dev/null)"
  [[ "$said" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] || fail "the display has no work area ($(one_line "${said:-no answer}"))"
  ax=${BASH_REMATCH[1]} ay=${BASH_REMATCH[2]} aw=${BASH_REMATCH[3]} ah=${BASH_REMATCH[4]}
  read -r _ _ _ screen_h <<<"$(window_box "$(x_root_window)")"
  [ $((ay + ah)) -lt "$screen_h" ] || fail "the work area ($ax,$ay ${aw}x$ah) leaves no strip at the bottom for the task bar"
  read -r x y w h <<<"$(window_box "$(x_frame "$note")")"
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ] ||
    fail "the note '$NOTE_TITLE' at $x,$y ${w}x$h lies outside the work area $ax,$ay ${aw}x$ah (under the task bar)"
  screenshot "$(x_root_window)" run-script-private-display-note
  step "the note at $x,$y ${w}x$h lies within the work area $ax,$ay ${aw}x$ah"
  press_keys ctrl+alt+k
}

# own_prefix DIR: a prepared prefix of run.sh's own, as a user's is: run.sh ends its
# wineserver as it ends.
own_prefix() {
  kv_copy_prefix "$(kv_template_prefix)" "$1" || fail "could not copy the prepared prefix"
  touch "$1/.kovira-ready"
  kv_fonts_recipe >"$1/.kovira-fonts"
}

# start_run_sh PREFIX LOG: run.sh with no display in PREFIX, in the background (RUN_PID).
start_run_sh() {
  (exec env -u DISPLAY -u KV_WINE32_ROUTE -u WINEARCH KOVIRA_BUILD="$tree" KOVIRA_RUN_NO_BUILD=1 KOVIRA_WINEPREFIX="$1" \
    KV_KERNEL_RUNS_32BIT="$kernel_runs_32bit" bash "$KV_ROOT/scripts/run.sh" </dev/null >"$2" 2>&1) &
  KV_PIDS+=($!)
  RUN_PID=$!
}

# private_display_of LOG PID: the private display that run.sh (PID, saying LOG) started.
private_display_of() {
  local deadline private=""
  deadline=$(kv_deadline 30)
  until private="$(sed -n 's/.*xvfb: display \(:[0-9]*\) .*/\1/p' "$1")" && [ -n "$private" ]; do
    kill -0 "$2" 2>/dev/null || fail "run.sh ended before it started a display: $(one_line "$(cat "$1")")"
    [ $SECONDS -ge $deadline ] && fail "run.sh started no display of its own within $(kv_secs 30) s: $(one_line "$(cat "$1")")"
    sleep 0.2
  done
  echo "$private"
}

# run_on_private_display: run.sh without a display; the desktop and the main window's title bar used there.
run_on_private_display() {
  local log="$KV_ARTIFACTS/$KV_SCENARIO.run.log" prefix="$KV_TMP/run-prefix" deadline private="" xid
  local x y w h moved_x moved_y px py xvfb_pid
  own_prefix "$prefix"
  step "bash scripts/run.sh, with no DISPLAY"
  start_run_sh "$prefix" "$log"
  KOVIRA_PID=$RUN_PID
  private="$(private_display_of "$log" "$KOVIRA_PID")"
  grep -q "no usable X display; starting a private Xvfb display" "$log" || fail "run.sh did not say it started a display"
  step "run.sh's private display: $private"
  # From here on this scenario looks at run.sh's display and prefix.
  xvfb_pid="$(sed -n 's/.*xvfb: display :[0-9]* (pid \([0-9]*\)).*/\1/p' "$log")"
  local -x DISPLAY="$private" WINEPREFIX="$prefix"
  xid=$(wait_window "$MAIN_TITLE" 60)
  # Nothing else tells a user of the unseen display that the program is up.
  deadline=$(kv_deadline 10)
  until grep -q "run: the main window is up on the display $private, [0-9]* s after" "$log"; do
    [ $SECONDS -lt $deadline ] || fail "run.sh did not say the main window is up within $(kv_secs 10) s of its showing: $(one_line "$(tail -3 "$log")")"
    sleep 0.2
  done
  focus_window "$xid" "$MAIN_TITLE"
  expect_tray_icon_uncovered "at start"
  screenshot "$(x_root_window)" run-script-private-display
  notepad_comes_back "$log" "$xid"
  note_above_bar
  focus_window "$xid" "$MAIN_TITLE"

  # Dragged by its title bar, the window moves with the pointer and stays where the button
  # is let go. The window manager takes the drag once it has handled the press: until the
  # window follows, the pointer moves on.
  read -r x y w h <<<"$(window_box "$xid")"
  read -r px py <<<"$(title_bar_point "$xid")"
  xdo_sync mousemove --sync "$px" "$py"
  xdotool mousedown 1
  deadline=$(kv_deadline 10)
  local nudge=0
  until read -r moved_x moved_y _ <<<"$(window_box "$xid")" && [ "$moved_x,$moved_y" != "$x,$y" ]; do
    [ $SECONDS -ge $deadline ] && { xdotool mouseup 1; fail "the main window did not follow its title bar dragged for $(kv_secs 10) s"; }
    nudge=$((1 - nudge))
    xdo_sync mousemove --sync "$((px + 80 - nudge))" "$((py + 60))"
    sleep 0.1
  done
  xdo_sync mousemove --sync "$((px + 80))" "$((py + 60))"
  xdotool mouseup 1
  deadline=$(kv_deadline 10)
  until read -r moved_x moved_y _ <<<"$(window_box "$xid")" && [ "$moved_x,$moved_y" = "$((x + 80)),$((y + 60))" ]; do
    [ $SECONDS -ge $deadline ] && fail "the main window dragged by its title bar from ($x, $y) by (80, 60) is at" \
      "($moved_x, $moved_y) $(kv_secs 10) s after the button was let go"
    sleep 0.1
  done
  step "dragged by its title bar, the main window moved from ($x, $y) to ($moved_x, $moved_y)"

  # Its close button asks what to do, as shipped.
  read -r px py <<<"$(close_button_point "$xid")"
  xdo_sync mousemove --sync "$px" "$py"
  xdotool click 1
  wait_window "$CLOSE_DIALOG_TITLE" >/dev/null
  screenshot "$(x_root_window)" run-script-private-display-close
  press_button "$CLOSE_DIALOG_TITLE" "Exit"
  wait_exit "$KOVIRA_PID" 30
  # Its display went with it (its X server's number may serve another test's at once).
  ! kill -0 "$xvfb_pid" 2>/dev/null || fail "run.sh's X server (pid $xvfb_pid) still runs after run.sh ended"
  echo "PASS [$KV_SCENARIO]: on run.sh's private display $private the program's tray icon showed uncovered, notepad" \
    "minimised came back by its task bar button and by Alt+Tab, the note sat on the task bar, the main window's" \
    "title bar moved it, and its close button asked in the \"$CLOSE_DIALOG_TITLE\" dialog; the display ended with run.sh"
}

# run_twice: run.sh with no display, and a second one beside it in another terminal: the
# second says that Kovira++ already runs, and on which display, and ends; the first program
# still runs, types into the target started as it said, and ends by its own Exit.
# Its logs are named apart from run_once's, which may run at the same time.
run_twice() {
  local first_log="$KV_ARTIFACTS/$KV_SCENARIO.twice-1.log" second_log="$KV_ARTIFACTS/$KV_SCENARIO.twice-2.log"
  local prefix="$KV_TMP/run-prefix" deadline private="" status=0
  own_prefix "$prefix"
  step "bash scripts/run.sh, with no DISPLAY"
  start_run_sh "$prefix" "$first_log"
  KOVIRA_PID=$RUN_PID
  private="$(private_display_of "$first_log" "$KOVIRA_PID")"
  local -x DISPLAY="$private" WINEPREFIX="$prefix"
  wait_window "$MAIN_TITLE" 60 >/dev/null
  start_target_printed "$first_log"
  # Typing on before the second start, with no click after it: the switch's tray icon, docked
  # by this display's task bar, leaves the target in front.
  probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
  wait_menu_item "'Start' Global Typing"
  press_keys ctrl+alt+k
  wait_menu_item "'Stop' Global Typing"
  await "the target in front after the switch" probe wait-foreground "$TARGET_TITLE" 5000 ||
    timed_out "the target was not in front after Ctrl+Alt+K (Wine sees: '$(said_by probe foreground)')"

  step "a second bash scripts/run.sh, with no DISPLAY, in the same prefix"
  start_run_sh "$prefix" "$second_log"
  deadline=$(kv_deadline 60)
  while kill -0 "$RUN_PID" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "the second run.sh still runs after $(kv_secs 60) s: $(one_line "$(cat "$second_log")")"
    sleep 0.2
  done
  wait "$RUN_PID" || status=$?
  # What the second one must not have done takes no time to show: a moment, then none of it.
  sleep 1
  kill -0 "$KOVIRA_PID" 2>/dev/null ||
    fail "the first run.sh ended when the second one did (the second said: $(one_line "$(cat "$second_log")"));" \
      "the first said: $(one_line "$(cat "$first_log")")"
  probe exists "$MAIN_TITLE" >/dev/null || fail "the first program is gone after the second run.sh ended"
  [ "$status" != 0 ] || fail "the second run.sh ended with exit status 0: $(one_line "$(cat "$second_log")")"
  text_has "$(cat "$second_log")" "Kovira++ already runs in the prefix $prefix" ||
    fail "the second run.sh did not say that Kovira++ already runs: $(one_line "$(cat "$second_log")")"
  text_has "$(cat "$second_log")" "on the display $private" ||
    fail "the second run.sh did not name the display $private: $(one_line "$(cat "$second_log")")"
  step "the second run.sh ended (exit status $status): $(one_line "$(grep 'already runs' "$second_log")")"

  type_text "vaNakkam "
  expect_text "$TARGET_TITLE" "வணக்கம் "
  close_kovira
  wait_exit "$KOVIRA_PID" 30
  [ ! -e "$prefix.run" ] || fail "run.sh left its run file $prefix.run when it ended"
  echo "PASS [$KV_SCENARIO]: a second run.sh beside the first on its private display $private said that Kovira++" \
    "already runs there and ended; the first program stayed, typed வணக்கம் and ended by its Exit"
}

case "${1:-}" in
  private_display) run_on_private_display; exit 0 ;;
  twice) run_twice; exit 0 ;;
esac
for start in $(seq 1 "${KV_RUN_STARTS:-1}"); do
  run_once "$start"
done
echo "PASS [$KV_SCENARIO]: run.sh started the program$([ "${KV_RUN_STARTS:-1}" = 1 ] || echo " ${KV_RUN_STARTS} times") and it typed வணக்கம்"
