#!/usr/bin/env bash
# Installs what is missing, builds Kovira++.exe (with its glyph lister and data tree, not
# the tests) and runs it under Wine on your display (or, when there is none, on a private
# Xvfb display made a desktop: a task bar with the tray icons, Alt+Tab): the 32-bit
# program where the kernel runs 32-bit code, else the x86-64 build of the same sources
# (KV_WINE32_ROUTE=qemu: the 32-bit program through qemu-i386).
# KOVIRA_RUN_NO_BUILD=1 starts what is built, without the set-up and the build.
# It prints the command that starts Wine's notepad beside the program (its prefix, its
# loader and its display differ between machines), for typing into. A second run.sh while
# one runs in the same prefix says so, and on which display, and ends (exit status 3).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

# Set up first: which loaders run here is known once Wine and qemu are installed.
[ "${KOVIRA_RUN_NO_BUILD:-0}" = 1 ] || "$KOVIRA_ROOT/scripts/setup.sh"

# Where the kernel runs no 32-bit code, the x86-64 build runs unless the emulated 32-bit
# program is asked for: emulation is several times slower. It is built as this machine's
# test run builds it (KV_WINE32_ROUTE as it was), so that neither rebuilds the other's.
machine_route="$(kv_wine32_route)"
build_target=program
if [ -z "${KV_WINE32_ROUTE:-}" ] && [ "$machine_route" != native ]; then
  kv_log "run: this machine's kernel runs no 32-bit code: starting the x86-64 build of the same sources" \
    "(KV_WINE32_ROUTE=qemu runs the 32-bit program through qemu-i386)"
  export KV_WINE32_ROUTE=none
  build_target=program64
fi
source "$KOVIRA_ROOT/scripts/lib/wine.sh"

[ "${KOVIRA_RUN_NO_BUILD:-0}" = 1 ] || KV_WINE32_ROUTE="$machine_route" "$KOVIRA_ROOT/scripts/build.sh" "$build_target"

# The user's own prefix, kept between runs (a WoW64 one where qemu runs the 32-bit program).
prefix_name="prefix-$WINEARCH"
[ "$(kv_prefix_kind)" = wow64 ] && prefix_name="prefix-$WINEARCH-wow64"
export WINEPREFIX="${KOVIRA_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/kovira/$prefix_name}"

# One run.sh a prefix. A second program in it ends at once (the program runs once), and a
# second run.sh's clean-up would end the prefix's Wine server under the first program, its
# last choices unsaved. The run file beside the prefix names the run.sh that runs there
# ("pid PID START", its start time telling it from a later process of that pid), its
# display and the command that starts notepad beside it; one whose run.sh is gone (killed)
# is taken over.
run_file="${WINEPREFIX%/}.run"
run_display="" run_notepad=""

# process_start PID: the process's start time (clock ticks after boot), or nothing where it
# has ended (a killed one may stay a zombie until its parent collects it).
process_start() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
  stat="${stat##*) }"  # the fields after the command's name, which may hold spaces
  read -r -a stat <<<"$stat"
  [ "${stat[0]}" = Z ] || echo "${stat[19]}"
}

# program_pids: the processes of this prefix running Kovira++.exe, one a line.
program_pids() {
  local pid
  for pid in $(pgrep -f 'Kovira\+\+\.exe' || true); do
    grep -zqxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

# with_run_file FUNCTION...: runs FUNCTION with the run file locked, as two run.sh started at
# once may reach it together.
with_run_file() {
  local status=0
  mkdir -p "$(dirname "$run_file")"
  exec 8>>"$run_file"
  flock -w 30 8 || kv_die "run" "could not lock $run_file within 30 s"
  "$@" || status=$?
  exec 8>&-
  return $status
}
write_run_file() { printf 'pid %s %s\ndisplay %s\nnotepad %s\n' $$ "$(process_start $$)" "$run_display" "$run_notepad" >"$run_file"; }
run_file_field() { sed -n "s/^$1 //p" "$run_file"; }

# claim_prefix: this run.sh's claim on the prefix, or the reason it ends here (exit status 3):
# another run.sh runs in it, or a Kovira++ started otherwise.
claim_prefix() {
  local owner pid start display notepad others
  owner="$(run_file_field pid)"
  read -r pid start <<<"$owner"
  if [ -n "$pid" ] && [ "$pid" != $$ ] && [ -n "$start" ] && [ "$(process_start "$pid")" = "$start" ]; then
    display="$(run_file_field display)" notepad="$(run_file_field notepad)"
    kv_log "run: Kovira++ already runs in the prefix $WINEPREFIX, started by another run.sh (pid $pid)" \
      "$([ -n "$display" ] && echo "on the display $display" || echo "whose display is not up yet");" \
      "this start ends here and leaves it running (end it there: its Exit, or Ctrl+C in that run.sh's terminal)"
    [ -z "$notepad" ] || kv_log "run: to type in Wine's notepad beside it, run this in another terminal: $notepad"
    return 3
  fi
  others="$(program_pids)"
  if [ -n "$others" ]; then
    display="$(tr '\0' '\n' <"/proc/${others%%$'\n'*}/environ" 2>/dev/null | sed -n 's/^DISPLAY=//p')"
    kv_log "run: Kovira++ already runs in the prefix $WINEPREFIX (pid $(echo $others), on the display" \
      "${display:-unknown}), started without run.sh; this start ends here and leaves it running"
    return 3
  fi
  [ -z "$pid" ] || kv_log "run: the run.sh named in $run_file (pid $pid) no longer runs; this one takes the prefix over"
  write_run_file
}
# release_prefix: the run file removed, where it is still this run.sh's.
release_prefix() { [ "$(run_file_field pid)" != "$$ $(process_start $$)" ] || rm -f "$run_file"; }
with_run_file claim_prefix || exit $?

private_display="" announcer=""
cleanup() {
  [ -z "$announcer" ] || kill "$announcer" 2>/dev/null || true
  if [ -n "$private_display" ]; then
    wineserver -k 2>/dev/null || true  # its display goes away with Xvfb
    kv_stop_xvfb
  fi
  with_run_file release_prefix
}
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  kv_log "run: using your display $DISPLAY"
else
  kv_log "run: no usable X display; starting a private Xvfb display (the program runs there, unseen; Ctrl+C ends it)"
  # A desktop as a user's: a task bar with the tray icons and the windows to bring back.
  kv_start_xvfb desktop
  private_display=1
fi
run_display="$DISPLAY"
with_run_file write_run_file

if [ ! -f "$WINEPREFIX/.kovira-ready" ]; then
  kv_log "run: preparing the Wine prefix $WINEPREFIX (once; 15 to 50 s, longer on a busy machine)"
  prefix_started=$SECONDS
  kv_prepare_prefix "$WINEPREFIX"
  kv_log "run: the prefix took $((SECONDS - prefix_started)) s (load average $(cut -d' ' -f1 </proc/loadavg), $(nproc) cores)"
  touch "$WINEPREFIX/.kovira-ready"
  kv_fonts_recipe >"$WINEPREFIX/.kovira-fonts"
fi
# A prefix made before the font set-up changed gets the new one.
if [ "$(cat "$WINEPREFIX/.kovira-fonts" 2>/dev/null)" != "$(kv_fonts_recipe)" ]; then
  kv_log "run: linking the script fonts into $WINEPREFIX"
  kv_prefix_fonts "$WINEPREFIX"
  kv_fonts_recipe >"$WINEPREFIX/.kovira-fonts"
fi

# other_program_command PROGRAM: the command that starts a Windows program beside Kovira++
# in its prefix and on its display, as a user types it: the prefix, its loader and, on a
# private display, the display differ between machines.
other_program_command() {
  local command=()
  [ -z "$private_display" ] || command+=("DISPLAY=$DISPLAY")
  command+=("WINEPREFIX=$WINEPREFIX")
  [ "$KV_WINE32_ROUTE" = native ] || command+=("KV_WINE32_ROUTE=$KV_WINE32_ROUTE")
  # The emulated route's loader folder is found in the build folder.
  [ "$KV_WINE32_ROUTE" != qemu ] || [ "$KOVIRA_BUILD" = "$KOVIRA_ROOT/build" ] || command+=("KOVIRA_BUILD=$KOVIRA_BUILD")
  command+=("$KV_WINE" "$1")
  printf '%q ' "${command[@]}"
  printf '&'
}

# emulated_program_pids: the qemu-i386 processes of this prefix running Kovira++.exe.
emulated_program_pids() {
  local pid qemu
  qemu="$(command -v qemu-i386)" || return 0
  for pid in $(program_pids); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$qemu" ] && echo "$pid"
  done
  return 0
}

# run_watched: the emulated program, watched for the state in which qemu-i386 has run one
# of its threads with another's data (kv_thread_mixups): a program in it no longer types
# or hangs. It is then ended and started once more; a second time, the run stops.
run_watched() {
  local start pid mixups
  for start in 1 2; do
    "$KV_WINE" ./Kovira++.exe &
    pid=$!
    mixups=""
    while kill -0 "$pid" 2>/dev/null; do
      sleep 2
      mixups="$(kv_thread_mixups run $(emulated_program_pids))"
      [ -z "$mixups" ] || break
    done
    if [ -z "$mixups" ]; then
      wait "$pid"
      return
    fi
    kv_log "run: the emulated program ran one of its threads with another's data (qemu-i386's fault; it would not" \
      "type): $mixups"
    kill -KILL $(emulated_program_pids) 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$start" = 1 ] && kv_log "run: starting it once more"
  done
  kv_die "run" "the emulated program went wrong twice; run without KV_WINE32_ROUTE=qemu for the x86-64 build"
}

# announce_main_window: says when the main window shows, as nothing else does on a private
# display, with the time since run.sh started; quiet when the program ends first.
announce_main_window() {
  local deadline=$((SECONDS + 900))
  while [ $SECONDS -lt $deadline ]; do
    # xdotool exits 1 both when nothing matches and when a window vanishes as it searches.
    if [ -n "$(xdotool search --onlyvisible --name '^Kovira\+\+ \(' 2>/dev/null || true)" ]; then
      kv_log "run: the main window is up on the display $DISPLAY, $SECONDS s after run.sh started"
      return 0
    fi
    sleep 0.5
  done
}

# The shipped 32-bit program wherever Wine runs it (natively, or through qemu-i386 when
# asked); else the x86-64 build.
case "$KV_WINE32_ROUTE" in
  native) cd "$KOVIRA_BUILD/windows/bin"; how="the 32-bit program" ;;
  qemu) cd "$KOVIRA_BUILD/windows/bin"; how="the 32-bit program, through qemu-i386 (slower than native)" ;;
  *) cd "$KOVIRA_BUILD/windows64/bin"; how="the x86-64 build" ;;
esac
[ -f ./Kovira++.exe ] || kv_die "run" "no $(pwd)/Kovira++.exe (run without KOVIRA_RUN_NO_BUILD to build it)"
kv_log "run: starting $(pwd)/Kovira++.exe: $how"
run_notepad="$(other_program_command notepad)"
with_run_file write_run_file
kv_log "run: to type in Wine's notepad beside it, run this in another terminal: $run_notepad"
announce_main_window &
announcer=$!
if [ "$KV_WINE32_ROUTE" = qemu ]; then
  run_watched
else
  "$KV_WINE" ./Kovira++.exe
fi
