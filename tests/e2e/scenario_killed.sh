#!/usr/bin/env bash
# A scenario that is ended from outside leaves nothing running: its display, window
# manager, wineserver (persistent) and programs end with it and its folder goes, whether
# it gets SIGTERM, SIGKILL alone, or SIGKILL with its whole process tree (what ctest does
# at a time-out). The scenario killed is this script run with "victim": a scenario that
# starts Kovira++ and the test target in a session of its own, says so, and waits.
# Needs KV_BIN, as the scenarios do.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = victim ]; then
  export KV_OWN_SESSION=1
  source "$here/lib.sh"
  source "$here/scenarios/lib_shell.bash"
  trap 'kv_cleanup; remove_install' EXIT
  install_copy
  write_quiet_settings
  start_in_front
  start_target
  echo "ready $KV_TMP" >"$2"
  while :; do sleep 1; done
fi

source "$here/../../scripts/lib/common.sh"
source "$here/../../scripts/lib/reaper.sh"
fail() { echo "FAIL [scenario_killed]: $*" >&2; exit 1; }
step() { echo "-- $*" >&2; }
kv_slow >/dev/null
work="$(mktemp -d "${TMPDIR:-/tmp}/kovira-scenario-killed.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# marked_pids OWNER: the processes a scenario run as OWNER marked as its own (its
# reaper's token begins with the scenario's process id).
marked_pids() { kv_marked_pids "kovira-$1-"; }

# descendants PID: the process's children, theirs, and so on.
descendants() {
  local stat line fields
  for stat in /proc/[0-9]*/stat; do
    read -r line <"$stat" 2>/dev/null || continue
    read -r -a fields <<<"${line##*) }"  # the fields after the command's name: state, parent, ...
    [ "${fields[1]}" = "$1" ] || continue
    stat="${stat#/proc/}"
    echo "${stat%/stat}"
    descendants "${stat%/stat}"
  done
}

# describe PID...: "pid name" of each process still there.
describe() {
  local pid
  for pid in "$@"; do
    [ -r "/proc/$pid/comm" ] && printf '%s %s; ' "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null)"
  done
}

# kill_mid_run HOW: runs the victim, ends it in the middle by HOW and checks what is left.
kill_mid_run() {
  local how="$1" ready="$work/ready-$1" victim deadline folder left marked
  step "$how: the victim starts Kovira++ and the test target"
  bash "$here/scenario_killed.sh" victim "$ready" >"$work/victim-$how.log" 2>&1 &
  victim=$!
  deadline=$((SECONDS + $(kv_secs 90)))
  until [ -s "$ready" ]; do
    kill -0 "$victim" 2>/dev/null || { cat "$work/victim-$how.log" >&2; fail "$how: the victim ended before it was ready"; }
    [ $SECONDS -lt $deadline ] || { kill -KILL "$victim"; fail "$how: the victim was not ready within $(kv_secs 90) s"; }
    sleep 0.2
  done
  folder="$(cut -d' ' -f2 "$ready")"
  marked="$(marked_pids "$victim" | tr '\n' ' ')"
  [ -n "$marked" ] || fail "$how: the victim's processes carry no mark"
  step "$how: its processes: $(describe $marked)"
  case "$how" in
    SIGTERM) kill -TERM "$victim" ;;
    SIGKILL) kill -KILL "$victim" ;;
    SIGKILL-tree)
      local tree
      tree="$(descendants "$victim" | tr '\n' ' ')"
      kill -KILL "$victim" $tree 2>/dev/null || true ;;
  esac
  wait "$victim" 2>/dev/null || true
  deadline=$((SECONDS + $(kv_secs 30)))
  while left="$(marked_pids "$victim" | tr '\n' ' ')" && [ -n "$left" ]; do
    [ $SECONDS -lt $deadline ] || fail "$how: still running $(kv_secs 30) s after the kill: $(describe $left)"
    sleep 0.2
  done
  while [ -e "$folder" ]; do
    [ $SECONDS -lt $deadline ] || fail "$how: its folder $folder is still there"
    sleep 0.2
  done
  step "$how: nothing left"
}

kill_mid_run SIGTERM
kill_mid_run SIGKILL
kill_mid_run SIGKILL-tree
echo "PASS [scenario_killed]"
