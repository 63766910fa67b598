#!/usr/bin/env bash
# scripts/run.sh as a user runs it, once the machine is set up and the program built: it
# chooses the program for this machine (the 32-bit one where the kernel runs 32-bit code,
# else the x86-64 build), starts it with the shipped settings, and the global hotkey then
# switches typing on in another program, started by the command run.sh prints for it, where
# Tamil arrives. KV_RUN_STARTS=N starts it N times over (each start typed into and closed);
# KV_RUN_ROUTE=qemu asks run.sh for the 32-bit program through qemu-i386
# (KV_WINE32_ROUTE=qemu, as a user would).
# run_script.sh private_display: run.sh with no display, as on a machine without one: on the
# private display it starts, the main window's title bar works as on a desktop (dragged, it
# moves the window; its close button asks, in the "Exit" dialog), and the display ends with
# the program.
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
  probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
  wait_menu_item "'Start' Global Typing"
  press_keys ctrl+alt+k
  wait_menu_item "'Stop' Global Typing"
  type_text "vaNakkam "
  expect_text "$TARGET_TITLE" "வணக்கம் "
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

# run_on_private_display: run.sh without a display; the main window's title bar used there.
run_on_private_display() {
  local log="$KV_ARTIFACTS/$KV_SCENARIO.run.log" prefix="$KV_TMP/run-prefix" deadline private="" xid
  local x y w h moved_x moved_y px py xvfb_pid
  # A prefix of run.sh's own, as a user's is: run.sh ends its wineserver as it ends.
  kv_copy_prefix "$(kv_template_prefix)" "$prefix" || fail "could not copy the prepared prefix"
  touch "$prefix/.kovira-ready"
  kv_fonts_recipe >"$prefix/.kovira-fonts"
  step "bash scripts/run.sh, with no DISPLAY"
  (exec env -u DISPLAY -u KV_WINE32_ROUTE -u WINEARCH KOVIRA_BUILD="$tree" KOVIRA_RUN_NO_BUILD=1 KOVIRA_WINEPREFIX="$prefix" \
    KV_KERNEL_RUNS_32BIT="$kernel_runs_32bit" bash "$KV_ROOT/scripts/run.sh" </dev/null >"$log" 2>&1) &
  KV_PIDS+=($!)
  KOVIRA_PID=$!
  deadline=$(kv_deadline 30)
  until private="$(sed -n 's/.*xvfb: display \(:[0-9]*\) .*/\1/p' "$log")" && [ -n "$private" ]; do
    kill -0 "$KOVIRA_PID" 2>/dev/null || fail "run.sh ended before it started a display: $(one_line "$(cat "$log")")"
    [ $SECONDS -ge $deadline ] && fail "run.sh started no display of its own within $(kv_secs 30) s: $(one_line "$(cat "$log")")"
    sleep 0.2
  done
  grep -q "no usable X display; starting a private Xvfb display" "$log" || fail "run.sh did not say it started a display"
  step "run.sh's private display: $private"
  # From here on this scenario looks at run.sh's display and prefix.
  xvfb_pid="$(sed -n 's/.*xvfb: display :[0-9]* (pid \([0-9]*\)).*/\1/p' "$log")"
  local -x DISPLAY="$private" WINEPREFIX="$prefix"
  xid=$(wait_window "$MAIN_TITLE" 60)
  focus_window "$xid" "$MAIN_TITLE"
  screenshot "$(x_root_window)" run-script-private-display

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
  echo "PASS [$KV_SCENARIO]: on run.sh's private display $private the main window's title bar moved it, and its" \
    "close button asked in the \"$CLOSE_DIALOG_TITLE\" dialog; the display ended with run.sh"
}

if [ "${1:-}" = private_display ]; then
  run_on_private_display
  exit 0
fi
for start in $(seq 1 "${KV_RUN_STARTS:-1}"); do
  run_once "$start"
done
echo "PASS [$KV_SCENARIO]: run.sh started the program$([ "${KV_RUN_STARTS:-1}" = 1 ] || echo " ${KV_RUN_STARTS} times") and it typed வணக்கம்"
