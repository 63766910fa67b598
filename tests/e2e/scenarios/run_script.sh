#!/usr/bin/env bash
# scripts/run.sh as a user runs it, once the machine is set up and the program built: it
# chooses the program for this machine (the 32-bit one where the kernel runs 32-bit code,
# else the x86-64 build), starts it with the shipped settings, and the global hotkey then
# switches typing on in another program, started by the command run.sh prints for it, where
# Tamil arrives. KV_RUN_STARTS=N starts it N times over (each start typed into and closed);
# KV_RUN_ROUTE=qemu asks run.sh for the 32-bit program through qemu-i386
# (KV_WINE32_ROUTE=qemu, as a user would).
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

for start in $(seq 1 "${KV_RUN_STARTS:-1}"); do
  run_once "$start"
done
echo "PASS [$KV_SCENARIO]: run.sh started the program$([ "${KV_RUN_STARTS:-1}" = 1 ] || echo " ${KV_RUN_STARTS} times") and it typed வணக்கம்"
