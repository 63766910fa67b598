# A reaper for what a script starts: whatever way the script ends (done, failed, or
# killed outright, as ctest kills a test at its time-out), every process it started ends
# with it, the daemons too (a persistent wineserver leaves the script's process tree at
# its start, so a kill of the tree misses it). Source, do not run.
#
# kv_start_reaper [DIR...]: marks this script's children by a token in their environment
# (KV_REAP_TOKEN, inherited by everything they start) and starts a reaper outside the
# script's process tree. Once the script has gone, the reaper ends every process that
# carries the token and then removes DIRs. Call it before starting anything.
kv_start_reaper() {
  command -v setsid >/dev/null || return 0
  local owner_start
  owner_start="$(kv_process_start $$)" || return 0
  KV_REAP_TOKEN="kovira-$$-$owner_start-$RANDOM$RANDOM"
  export KV_REAP_TOKEN
  # setsid -f: a new session whose parent ends at once, so the reaper is no child of the
  # script (a kill of the script's tree misses it) and holds none of its pipes.
  env -u KV_REAP_TOKEN setsid -f bash "$(dirname "${BASH_SOURCE[0]}")/reaper.sh" \
    "$$" "$owner_start" "$KV_REAP_TOKEN" "$@" </dev/null >/dev/null 2>&1
}

# kv_process_start PID: the process's start time (in clock ticks since boot), which
# tells it from a later process that has the same number.
kv_process_start() {
  local stat
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 1
  stat="${stat##*) }"  # the fields after the command's name, which may hold spaces
  set -- $stat
  echo "${20}"
}

# kv_marked_pids PATTERN: the processes whose environment has a KV_REAP_TOKEN that
# matches PATTERN (a regular expression over the token).
kv_marked_pids() {
  local env
  for env in $(grep -lz "^KV_REAP_TOKEN=$1" /proc/[0-9]*/environ 2>/dev/null); do
    env="${env#/proc/}"
    echo "${env%/environ}"
  done
}
# kv_token_pids TOKEN: the processes whose environment carries KV_REAP_TOKEN=TOKEN.
kv_token_pids() { kv_marked_pids "$1\$"; }

# kv_reap TOKEN [DIR...]: ends the token's processes (a polite signal first, then
# SIGKILL for those left after 3 s) and removes the DIRs.
kv_reap() {
  local token="$1" pids pid tries
  shift
  for tries in $(seq 30); do
    pids="$(kv_token_pids "$token")"
    [ -n "$pids" ] || break
    for pid in $pids; do
      if [ "$tries" -le 10 ]; then kill -TERM "$pid" 2>/dev/null || true; else kill -KILL "$pid" 2>/dev/null || true; fi
    done
    sleep 0.3
  done
  local dir
  for dir in "$@"; do
    [ -n "$dir" ] && rm -rf "$dir"
  done
}

# Run as the reaper: reaper.sh OWNER_PID OWNER_START TOKEN [DIR...].
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  owner="$1" owner_start="$2" token="$3"
  shift 3
  while [ "$(kv_process_start "$owner" 2>/dev/null)" = "$owner_start" ]; do sleep 0.5; done
  kv_reap "$token" "$@"
fi
