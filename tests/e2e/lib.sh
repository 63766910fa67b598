# Helpers for end-to-end scenarios under Wine + Xvfb. Source from a scenario:
#   source "$(dirname "$0")/../lib.sh"
# Needs KV_BIN, the Windows build's bin folder (ctest sets it), and either a session
# (DISPLAY, WINEPREFIX: scripts/test.sh starts one) or KV_OWN_SESSION=1: the scenario
# then starts a display, a copy of the cached prefix and a wineserver of its own, so
# that scenarios run side by side, and stops them when it ends. Every wait has a
# timeout and a failure message; nothing waits a fixed time where a condition can be polled.
# Every wait's time is a quiet machine's, scaled by KV_SLOW (scripts/lib/common.sh):
# the helpers here take seconds and scale them (kv_secs, kv_deadline), and kvprobe and
# kvword scale the milliseconds they are given themselves.
# Whatever way a scenario with a session of its own ends, a reaper (scripts/lib/reaper.sh)
# ends what it started.
set -euo pipefail

: "${KV_BIN:?KV_BIN (the Windows bin folder) is not set; run scenarios through scripts/test.sh}"
KV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$KV_ROOT/scripts/lib/common.sh"
source "$KV_ROOT/scripts/lib/reaper.sh"
kv_slow >/dev/null
export KV_SLOW
KV_TMP="$(mktemp -d "${TMPDIR:-/tmp}/kovira-e2e-$(basename "$0" .sh).XXXXXX")"
KV_OWN_SESSION="${KV_OWN_SESSION:-0}"
if [ "$KV_OWN_SESSION" = 1 ]; then
  # A scenario in the session of scripts/test.sh leaves its processes to that one's
  # reaper: Wine's own services it may have started serve the other tests too.
  kv_start_reaper "$KV_TMP"
  source "$KV_ROOT/scripts/lib/wine.sh"
  trap 'kv_stop_wine_session; rm -rf "$KV_TMP"' EXIT
  kv_start_wine_session "$KV_TMP/session" >&2
fi
: "${DISPLAY:?no DISPLAY: run scenarios through scripts/test.sh, which starts a private Xvfb}"
: "${WINEPREFIX:?no WINEPREFIX: run scenarios through scripts/test.sh, which prepares a private prefix}"
KV_WINE="${KV_WINE:-$KV_ROOT/scripts/kvwine}"

KV_SCENARIO="$(basename "$0" .sh)"
KV_ARTIFACTS="${KV_ARTIFACTS:-$KV_BIN/../e2e-artifacts}"
mkdir -p "$KV_ARTIFACTS"
KV_PIDS=()
# The scenario's own stderr, where a FAIL line goes whatever the failing call's
# stderr was sent to (a helper call's "2>/dev/null" hides its reasons, not its failure).
exec {KV_STDERR_FD}>&2

fail() {
  local message="$*"
  # A helper that failed before this (helper_call) may be the cause: named unless the
  # message quotes it already.
  local failures
  failures="$(cat "${KV_HELPER_FAILURES:-/nonexistent}" 2>/dev/null || true)"
  [ -z "$failures" ] || text_has "$message" "$failures" ||
    message+=" [helpers that failed before this: $(one_line "$failures")]"
  echo "FAIL [$KV_SCENARIO]: $message" >&"$KV_STDERR_FD"
  : >"$KV_TMP/failure-said" 2>/dev/null || true
  # The whole screen as it failed, for the one who reads the failure.
  [ -z "${DISPLAY:-}" ] || timeout 20 import -window root "$KV_ARTIFACTS/$KV_SCENARIO.failed.png" 2>/dev/null || true
  [ "${KV_WINE32_ROUTE:-}" != qemu ] || emulated_thread_mixups >&"$KV_STDERR_FD"
  # A failure said inside $(...) or a pipeline ends the scenario too, where asked (await,
  # helper_call, x_search): SIGUSR1, untrapped, ends the scenario's own shell at once,
  # after its EXIT trap (exit status 138). A trap of SIGUSR1 would not do: bash 5.2 runs
  # a pending trap while it parses a later $(...) of the same command, and then goes on
  # and may end the scenario with 0.
  [ "${KV_FAIL_ENDS_ALL:-0}" = 0 ] || [ "$BASHPID" = "$$" ] || kill -USR1 "$$" 2>/dev/null || true
  exit 1
}

# emulated_thread_mixups: kv_thread_mixups (scripts/lib/common.sh) over the processes of
# this scenario: a line each ("QEMU-THREADS ...") for an emulated one whose threads wait on
# one thread's wake-up pipe.
emulated_thread_mixups() { kv_thread_mixups "$KV_SCENARIO" $(kv_token_pids "${KV_REAP_TOKEN:-none}"); }
step() { echo "-- $*" >&2; }
step "folder $KV_TMP; waits scaled by KV_SLOW=$KV_SLOW (load average: $(cut -d' ' -f1-3 </proc/loadavg), $(nproc) cores)"

# kv_deadline N: the value of SECONDS at which a wait of N quiet seconds ends.
kv_deadline() { echo $((SECONDS + $(kv_secs "$1"))); }

# Checks on text held in a variable. Never `echo "$v" | grep -q`: under pipefail the
# pipeline fails when grep has stopped at its first match before echo wrote the rest
# (echo dies of SIGPIPE), which a busy machine makes happen.
# text_has TEXT PART: TEXT holds PART, as written.
text_has() { grep -qF -- "$2" <<<"$1"; }
# list_has LIST LINE: a line of LIST is exactly LINE.
list_has() { grep -qxF -- "$2" <<<"$1"; }
# text_matches TEXT REGEX: a line of TEXT matches the extended regular expression.
text_matches() { grep -qE -- "$2" <<<"$1"; }
# first_line TEXT: TEXT up to its first line break.
first_line() { printf '%s\n' "${1%%$'\n'*}"; }
# one_line TEXT: TEXT with its line breaks as '|', for a message.
one_line() { local t="${1//$'\r'/}"; printf '%s' "${t//$'\n'/|}"; }

# x_search SEARCH_ARGS...: the X windows `xdotool search SEARCH_ARGS` finds, one a line;
# nothing when none matches (status 0 either way). Every search of the scenarios goes
# through here (scripts.helper_calls_through_one_place finds any other): Debian 12's xdotool
# (3.20160805) exits 1 both when nothing matches and on an X error, BadWindow when a
# window goes away while it searches, which Wine's windows, menus and helpers do all
# the time. An X error means searching again, for up to 10 s (scaled); any other
# failure, or a search that does not end, fails the scenario and names it.
x_search() {
  local said="$KV_TMP/x-search.$BASHPID" found status err tries=0 deadline
  deadline=$(kv_deadline 10)
  while :; do
    status=0 tries=$((tries + 1))
    found="$(timeout -k 2 "$(kv_secs 10)" xdotool search "$@" 2>"$said")" || status=$?
    err="$(<"$said")"
    if [ "$status" = 0 ] || { [ "$status" = 1 ] && [ -z "$err" ]; }; then
      [ -z "$found" ] || printf '%s\n' "$found"
      return 0
    fi
    case "$status:$err" in
      "1:X Error of failed request"*) ;;
      124:* | 137:*) x_search_failed "xdotool search $* HUNG: it did not end within $(kv_secs 10) s"; return ;;
      *) x_search_failed "xdotool search $* failed (exit status $status): $(one_line "${err:-it said nothing}")"; return ;;
    esac
    if [ $SECONDS -ge "$deadline" ]; then
      x_search_failed "xdotool search $* met an X error on each of its $tries tries in $(kv_secs 10) s, the last: $(one_line "$err")"
      return
    fi
    sleep 0.05
  done
}
# x_search_failed REASON: fails the scenario; for a failure's message (said_by), only
# keeps REASON in $KV_TMP/x-search.reason and returns 1.
x_search_failed() {
  if [ -n "${KV_HELPER_FOR_MESSAGE:-}" ]; then
    printf '%s\n' "$1" >"$KV_TMP/x-search.reason"
    return 1
  fi
  KV_FAIL_ENDS_ALL=1 fail "$1"
}

# first_window SEARCH_ARGS...: the first window x_search finds; false when none.
first_window() {
  local ids
  ids="$(x_search "$@")"
  [ -n "$ids" ] || return 1
  first_line "$ids"
}

# shown_titles: the titles of the shown windows, joined by '|' (what a failed wait saw).
shown_titles() {
  local id ids titles="" KV_HELPER_FOR_MESSAGE=1
  ids="$(x_search --onlyvisible --name .)" || { printf '(%s)' "$(cat "$KV_TMP/x-search.reason")"; return 0; }
  for id in $ids; do
    titles+="$(xdotool getwindowname "$id" 2>/dev/null || true)|"
  done
  printf '%s' "${titles%|}"
}

# A command that fails outside a check ends the scenario under set -e. The first one is
# noted (set -E: inside functions too), so that such an end is named, never silent.
KV_STOPPED_AT=""
set -E
trap '[ -n "$KV_STOPPED_AT" ] || KV_STOPPED_AT="exit status $? at ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND"' ERR

# stopped_outside_a_check STATUS: the FAIL line of a scenario that ends with STATUS (not
# 0) without one of its own.
stopped_outside_a_check() {
  [ "$1" != 0 ] && [ "$1" != 77 ] && [ ! -e "$KV_TMP/failure-said" ] || return 0
  echo "FAIL [$KV_SCENARIO]: stopped outside a check, ${KV_STOPPED_AT:-exit status $1}" >&2
}

# Ends what this scenario started, and only that (its own session last).
kv_cleanup() {
  local status=$? pid
  stopped_outside_a_check "$status"
  for pid in "${KV_PIDS[@]}"; do
    kv_end_job "$pid"
  done
  for pid in "${KV_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ "$KV_OWN_SESSION" = 1 ]; then kv_stop_wine_session; fi
  rm -rf "$KV_TMP"
}
trap kv_cleanup EXIT

# start_program EXE [ARGS...]: starts a Windows program of the build in the background.
start_program() {
  local exe="$1"; shift
  [ -f "$KV_BIN/$exe" ] || fail "program $exe was not built"
  (cd "$KV_BIN" && exec "$KV_WINE" "./$exe" "$@" </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  LAST_PID=$!
}

# ---------------------------------------------------------------- the helpers' calls
# A helper program marks its own answer on stderr (tests/e2e/programs/kvanswer.h):
# "kv-helper: started", then "kv-helper: answered N" as it exits with N. helper_call,
# the one place every call of a helper passes, tells its endings apart by these marks:
# - its own answer: returned as it is; when not 0, its own lines are its reason;
# - no mark at all: Wine did not start it (on a loaded machine Wine has ended such a
#   start non-zero without a word of the helper). It is started once more, and a RETRY
#   line says so; a second such failure stands;
# - started, but no answer: it was killed or crashed. Not started again;
# - no end: every call is bounded (helper_bound); one that has not ended by then HUNG,
#   and is killed.
# Each failure fails the scenario there, wherever the call is (inside $(...), a
# pipeline, a loop's condition, an absence check "probe exists ... && fail"), so that
# no caller can take it for a "no" or a "not yet": its message begins "probe failed",
# with the exit status and what Wine printed ("could not wait for ...: probe failed: ..."
# under await). Only said_by, for a failure's message, gets the failure as an answer.
KV_HELPER_FAILED=3
KV_HELPER_CUT=4 # cut at its caller's deadline (KV_CALL_DEADLINE), not answered: "not yet"
KV_HELPER_LOG="$KV_ARTIFACTS/$KV_SCENARIO.probe.log"
KV_HELPER_REASON="$KV_TMP/helper.reason"     # the reason of the last call that did not answer 0
KV_HELPER_FAILURES="$KV_TMP/helper.failures" # every failed call, one a line
# The log holds every run of the scenario: each begins with a line of its own.
printf '==== %s: a run begins at %s (pid %s, KV_SLOW=%s)\n' "$KV_SCENARIO" "$(date -u '+%Y-%m-%d %H:%M:%S UTC')" \
  "$$" "$KV_SLOW" >>"$KV_HELPER_LOG"

# helper_call EXE ARGS...: the Windows helper EXE with ARGS; its answer on stdout, its
# exit code as above.
helper_call() {
  local said status tries name reason bound started
  # A subshell that goes on after the scenario failed (a poll inside $(...)) starts no
  # helper: the one failure stands.
  [ ! -e "$KV_TMP/failure-said" ] || [ "$BASHPID" = "$$" ] || exit 1
  name="$(helper_call_name "$@")"
  said="$(mktemp "$KV_TMP/helper-said.XXXXXX")"
  for tries in 1 2; do
    status=0
    bound="$(helper_bound "$@")"
    started=$SECONDS
    timeout -k "$(kv_secs 5)" "${bound%% *}" "$KV_WINE" "$@" </dev/null 2>"$said" || status=$?
    { printf '== %s: exit status %s\n' "$name" "$status"; tr -d '\r' <"$said"; } >>"$KV_HELPER_LOG"
    if helper_marked "$said" "answered $status"; then
      [ "$status" = 0 ] || helper_keep_reason "$name: $(helper_own_lines "$said")"
      rm -f "$said"
      return "$status"
    fi
    if { [ "$status" = 124 ] || [ "$status" = 137 ]; } && [ $((SECONDS - started)) -ge $((${bound%% *} - 1)) ]; then
      if [ "${bound#* }" = deadline ]; then
        helper_keep_reason "$name had not answered when its caller's time ran out (killed after ${bound%% *} s)"
        echo "$name: cut at its caller's deadline after ${bound%% *} s" >>"$KV_HELPER_LOG"
        rm -f "$said"
        return "$KV_HELPER_CUT"
      fi
      reason="probe failed: $name HUNG: no answer within ${bound#* } (killed; Wine said: '$(helper_wine_lines "$said")')"
      break
    fi
    if helper_marked "$said" started; then
      reason="probe failed: $name ended without its answer (exit status $status; Wine said: '$(helper_wine_lines "$said")')"
      break
    fi
    reason="probe failed: Wine did not start $name (exit status $status; Wine said: '$(helper_wine_lines "$said")')"
    if [ "$tries" = 2 ]; then
      reason+=", the second time too"
      break
    fi
    echo "RETRY [$KV_SCENARIO]: $reason; it is started once more" | tee -a "$KV_HELPER_LOG" >&2
  done
  rm -f "$said"
  helper_keep_reason "$reason"
  printf '%s\n' "$reason" >>"$KV_HELPER_FAILURES"
  [ -n "${KV_HELPER_FOR_MESSAGE:-}" ] ||
    KV_FAIL_ENDS_ALL=1 fail "${KV_AWAITED:+could not wait for $KV_AWAITED: }$reason"
  return "$KV_HELPER_FAILED"
}

# helper_bound EXE ARGS...: "SECONDS WHY": how long the call may take before it counts as
# hung, and why: the milliseconds its command waits, as written (the helper scales them
# by KV_SLOW itself), and a margin for Wine to start it and for its answer, the sum
# scaled once; or, when it comes sooner, its caller's deadline (KV_CALL_DEADLINE, a
# value of SECONDS: WHY is then "deadline").
KV_HELPER_MARGIN=15
helper_bound() {
  local ms secs left
  ms=$(helper_wait_ms "$@")
  secs=$(kv_secs $(((ms + 999) / 1000 + KV_HELPER_MARGIN)))
  if [ -n "${KV_CALL_DEADLINE:-}" ]; then
    left=$((KV_CALL_DEADLINE - SECONDS))
    [ "$left" -ge 1 ] || left=1
    [ "$left" -ge "$secs" ] || { echo "$left deadline"; return 0; }
  fi
  echo "$secs $secs s (its wait's $(((ms + 999) / 1000)) s and a margin of $KV_HELPER_MARGIN s, scaled by KV_SLOW=$KV_SLOW)"
}

# helper_wait_ms EXE ARGS...: the milliseconds the call's command waits, as written
# (kvprobe's 10 s when not given; 0 for a command that does not wait).
helper_wait_ms() {
  local exe="${1##*/}" at ms
  case "${exe%.exe}:${2:-}" in
    'kvprobe:wait-menu-open' | 'kvword:wait-running') at=2 ;;
    'kvprobe:wait-foreground' | 'kvprobe:wait-gone' | 'kvprobe:wait-hidden' | 'kvprobe:wait-held' | \
      'kvprobe:wait-exists' | 'kvprobe:menu' | 'kvprobe:layout-check' | 'kvprobe:dropped-item-point' | \
      'kvword:wait-dump') at=3 ;;
    'kvprobe:wait-state' | 'kvprobe:wait-contains' | 'kvprobe:wait-menu' | 'kvprobe:wait-text' | \
      'kvprobe:wait-focus-at' | 'kvprobe:menu-command' | 'kvprobe:wait-ticks') at=4 ;;
    'kvprobe:wait-registered' | 'kvprobe:dpi-change') at=5 ;;
    'kvprobe:wait-length') at=6 ;;
    *) echo 0; return 0 ;;
  esac
  shift # ${at} is now the command's argument number at, as the helper counts them
  ms="${!at:-10000}"
  [[ "$ms" =~ ^[0-9]+$ ]] || ms=10000
  echo "$ms"
}

# said_by CALL...: what CALL (probe, hook_probe or kvword and its arguments) prints, for
# a failure's message only ("Wine sees: '$(said_by probe foreground)'"): a call that
# failed gives "(its reason)" and leaves the message its own cause (the failure is
# named after it too, among the helpers that failed before it).
said_by() {
  local KV_HELPER_FOR_MESSAGE=1 out status=0
  out="$("$@" 2>/dev/null)" || status=$?
  if [ "$status" = "$KV_HELPER_FAILED" ]; then printf '(%s)' "$(probe_reason)"; else printf '%s' "$out"; fi
}

# helper_call_name EXE ARGS...: the call as a message names it ("kvprobe wait-gone 'X' 20000").
helper_call_name() {
  local exe="${1##*/}" arg name
  name="${exe%.exe}"
  shift
  for arg in "$@"; do name+=" '$arg'"; done
  printf '%s' "$name"
}

# helper_marked FILE MARK: the helper's stderr in FILE holds the line "kv-helper: MARK".
helper_marked() {
  local said
  said="$(tr -d '\r' <"$1")"
  list_has "$said" "kv-helper: $2"
}
# helper_own_lines FILE: what the helper said (its lines between its marks, not Wine's
# debug channels), on one line.
helper_own_lines() {
  local lines
  lines="$(tr -d '\r' <"$1" | sed -n '/^kv-helper: started$/,/^kv-helper: answered /p' |
    grep -vE '^kv-helper: |^[0-9a-f]{4}:(fixme|err|warn|trace):' || true)"
  one_line "${lines:-it gave no reason}"
}
# helper_wine_lines FILE: all else the call printed on stderr (Wine's lines), the last
# ten on one line.
helper_wine_lines() {
  local lines
  lines="$(tr -d '\r' <"$1" | grep -v '^kv-helper: ' | tail -n 10 || true)"
  one_line "${lines:-nothing}"
}
helper_keep_reason() { printf '%s\n' "$1" >"$KV_HELPER_REASON.new" && mv "$KV_HELPER_REASON.new" "$KV_HELPER_REASON"; }

# probe_reason: the reason of the last probe call that did not answer 0 (the call named
# in it), or of its failure.
probe_reason() { cat "$KV_HELPER_REASON" 2>/dev/null || echo "no probe call has failed"; }
# probe_failed STATUS: STATUS is a probe's that ended without its own answer.
probe_failed() { [ "$1" = "$KV_HELPER_FAILED" ]; }

# ---------------------------------------------------------------- waits and polls
# Every wait on a helper, and every call of a poll, goes through await:
#   await WAITED_FOR CALL...   runs CALL (probe, hook_probe or kvword and its arguments)
#     and returns the helper's own answer, its output passed on. The call's reason is kept
#     at once, before anything else runs (a failure's message may run probes of its own).
#     A helper that ended without its answer, that Wine did not start twice, or that hung,
#     fails the scenario there (helper_call): "could not wait for WAITED_FOR: probe failed:
#     ...", never as a time-out and never called again; inside $(...) or a pipeline as well.
#   timed_out MESSAGE...       after an await that did not answer 0 (the helper's own "not
#     yet" or "no"): fails with MESSAGE, what did not happen in time, then
#     "[the wait's answer: REASON]", the last awaited call's own reason (none when that
#     call answered 0 and the poll's own test of its answer failed).
# A poll goes on only on the helper's own answer:
#   until await "the button" probe press "$1" "$2"; do
#     [ $SECONDS -ge $deadline ] && timed_out "could not press ..."; sleep 0.2; done
KV_AWAIT_REASON="$KV_TMP/await.reason" # the reason of the last await that did not answer 0
KV_AWAIT_STATUS="$KV_TMP/await.status" # and its status
await() {
  local waited_for="$1" status=0 reason
  shift
  local KV_AWAITED="$waited_for" # names the wait in helper_call's failure
  "$@" || status=$?
  if [ "$status" = 0 ]; then
    : >"$KV_AWAIT_REASON"
    return 0
  fi
  reason="$(probe_reason)"
  printf '%s\n' "$reason" >"$KV_AWAIT_REASON"
  printf '%s\n' "$status" >"$KV_AWAIT_STATUS"
  probe_failed "$status" && KV_FAIL_ENDS_ALL=1 fail "could not wait for $waited_for: $reason"
  return "$status"
}
timed_out() {
  # An await in a subshell that failed has said its FAIL line: the one failure stands.
  probe_failed "$(cat "$KV_AWAIT_STATUS" 2>/dev/null)" && exit 1
  local reason
  reason="$(cat "$KV_AWAIT_REASON" 2>/dev/null || true)"
  # (Empty when the last call answered: the caller's message says what it saw.)
  [ -z "$reason" ] || reason=" [the wait's answer: $reason]"
  fail "$*$reason"
}

probe() { helper_call "$KV_BIN/kvprobe.exe" "$@"; }

# hook_probe ARGS...: kvprobe for the questions it asks inside the program through its
# hook DLL (menus, layouts, timers): a DLL loads only into a process of its own bitness,
# so these come from the program's own build (KV_PROGRAM_BIN: the 32-bit tree's bin
# folder when the 32-bit program runs beside the x86-64 twin's helpers).
hook_probe() { helper_call "${KV_PROGRAM_BIN:-$KV_BIN}/kvprobe.exe" "$@"; }

# pe_build EXE: which build a Windows program is, and how Wine runs it here.
pe_build() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case "$machine:${KV_WINE32_ROUTE:-}" in
    014c:qemu) echo "32-bit (i386), through qemu-i386" ;;
    014c:*) echo "32-bit (i386)" ;;
    8664:*) echo "x86-64 twin" ;;
    *) echo "unknown build (PE machine '$machine')" ;;
  esac
}

# wait_window TITLE [SECONDS]: prints the X window id of the top-level window with exactly TITLE.
# Polls: a search can fail for a moment while other windows come and go.
# title_pattern PREFIX: a search pattern for window titles that begin with PREFIX as
# written; exact_title_pattern TITLE: for that title only.
title_pattern() { printf '^%s' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"; }
exact_title_pattern() { printf '%s$' "$(title_pattern "$1")"; }

wait_window() {
  local title="$1" secs id="" pattern deadline
  secs=$(kv_secs "${2:-30}")
  pattern=$(exact_title_pattern "$title")
  deadline=$((SECONDS + secs))
  emulated_hang_start
  while [ $SECONDS -lt $deadline ]; do
    id=$(first_window --name "$pattern") && { echo "$id"; return 0; }
    emulated_hung && fail "window '$title' did not appear: $EMULATED_HUNG (shown: '$(shown_titles)')"
    sleep 0.2
  done
  fail "window '$title' did not appear within ${secs} s (shown: '$(shown_titles)')$(program_box_text)"
}

# An emulated program in the state emulated_thread_mixups tells of that has used no
# processor time for 10 s will neither show a window nor end: a wait for it need not
# wait out its deadline. emulated_hang_start begins a wait; emulated_hung, called as it
# polls, is true once such a program is seen (EMULATED_HUNG says what it saw).
EMULATED_HUNG="the emulated program has used no processor time for 10 s"
emulated_hang_start() {
  EMULATED_TICKS=""
  EMULATED_LOOK=$((SECONDS + 10))
}
emulated_hung() {
  [ "${KV_WINE32_ROUTE:-}" = qemu ] && [ $SECONDS -ge "${EMULATED_LOOK:-0}" ] || return 1
  local now
  now="$(emulated_mixup_ticks)"
  if [ -n "$now" ] && [ "$now" = "$EMULATED_TICKS" ]; then
    return 0
  fi
  EMULATED_TICKS="$now"
  EMULATED_LOOK=$((SECONDS + 10))
  return 1
}

# emulated_mixup_ticks: "PID:TICKS" of each emulated process emulated_thread_mixups
# tells of, with the processor time it has used so far.
emulated_mixup_ticks() {
  local line pid
  while IFS= read -r line; do
    [[ "$line" =~ \(pid\ ([0-9]+)\) ]] || continue
    pid="${BASH_REMATCH[1]}"
    printf '%s:%s ' "$pid" "$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)"
  done < <(emulated_thread_mixups)
}

# program_box_text: "; the box says: ..." when a message box of the program is up.
program_box_text() {
  local text
  text="$(said_by probe dialog-text "Kovira++")" && [ -n "$text" ] && printf '; the box says: %s' "$(one_line "$text")"
  return 0
}

# wait_gone TITLE [SECONDS]
wait_gone() {
  await "window '$1' to go away" probe wait-gone "$1" "$(( ${2:-20} * 1000 ))" ||
    timed_out "window '$1' did not go away within $(kv_secs "${2:-20}") s (shown: '$(shown_titles)')"
}

# focus_window XID TITLE: gives the window the X focus and waits until Wine sees it in front.
# Wine makes a new window its foreground one by itself, before X has mapped it, and
# the X focus cannot go to a window that is not mapped yet: so the window must be
# viewable first, and the X focus is checked as well as Wine's foreground (keys go
# where the X focus is).
# When the X focus moves straight from one Wine program to another, Wine in the program
# losing it may set the desktop as foreground after the other one has taken the
# foreground: Wine then sees no window in front, and focusing the same window again
# sends no X event. So a retry first parks the X focus on the root window.
# Five tries of at most 5 s (the focus) and 2 s (Wine's front) each: their deadline
# bounds each call within them as well (KV_CALL_DEADLINE, deadline_secs).
focus_window() {
  local id="$1" title="$2" tries deadline
  deadline=$(kv_deadline 20)
  until is_viewable "$id"; do
    [ $SECONDS -ge $deadline ] && fail "window '$title' was not mapped within $(kv_secs 20) s" \
      "($(xwininfo -id "$id" 2>&1 | grep -E 'Map State|error' || true))"
    sleep 0.05
  done
  deadline=$(kv_deadline 35)
  local KV_CALL_DEADLINE=$deadline
  : >"$KV_AWAIT_REASON" # the time-out below quotes this wait's answer, none other
  for tries in 1 2 3 4 5; do
    [ $SECONDS -lt $deadline ] || break
    if [ "$tries" -gt 1 ]; then
      step "retry: '$title' not in front (X focus: $(xdotool getwindowfocus 2>/dev/null || true), window $id;" \
        "Wine sees: '$(said_by probe foreground)'): focus again through the root window"
      timeout "$(deadline_secs 5 "$deadline")" xdotool windowfocus --sync "$(x_root_window)" 2>/dev/null || true
      sleep 0.2  # lets Wine take in the focus on the root window before the next change
    fi
    timeout "$(deadline_secs 5 "$deadline")" xdotool windowfocus --sync "$id" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$id" ] || continue
    if await "window '$title' in front" probe wait-foreground "$title" 2000; then return 0; fi
  done
  KV_CALL_DEADLINE="" # (the message's own call is not cut short)
  timed_out "window '$title' did not come to the foreground within $(kv_secs 35) s (X focus:" \
    "$(xdotool getwindowfocus 2>/dev/null || true), window $id; Wine sees: '$(said_by probe foreground)')"
}

# deadline_secs N DEADLINE: N quiet seconds scaled, or fewer: those left until DEADLINE
# (a value of SECONDS), one at least. The bound of a call within a wait of that deadline.
deadline_secs() {
  local secs left
  secs=$(kv_secs "$1") left=$(($2 - SECONDS))
  [ "$left" -ge 1 ] || left=1
  echo $((left < secs ? left : secs))
}

# is_viewable XID: the window is mapped and all its ancestors too.
is_viewable() {
  local info
  info="$(xwininfo -id "$1" 2>/dev/null)" && text_has "$info" 'Map State: IsViewable'
}

# (awk reads its input to the end: one that stops at its match can kill the writer with
# SIGPIPE, and pipefail fails the pipeline.)
x_root_window() { xwininfo -root | awk '/Window id:/ && !id { id = $4 } END { print id }'; }

# window_box XID: "X Y WIDTH HEIGHT" of the window on the screen (xdotool's
# getwindowgeometry miscounts a window inside a window manager's frame).
window_box() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}

# x_frame XID: the window right under the root window that holds XID (the window
# manager's frame around it, or XID itself).
x_frame() {
  local w="$1" parent root
  root=$(x_root_window)
  while parent=$(xwininfo -tree -id "$w" | awk '/Parent window id:/ && !p { p = $4 } END { print p }') && [ "$parent" != "$root" ]; do
    w=$parent
  done
  echo "$w"
}

# window_at_pointer: the top-level X window under the mouse pointer (decimal).
window_at_pointer() { xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'; }

# xdo_sync ARGS...: an xdotool command with --sync (it waits until X has carried it
# out), within a time limit, and a failure that says so.
xdo_sync() {
  timeout "$(kv_secs 10)" xdotool "$@" || fail "xdotool $* did not end within $(kv_secs 10) s"
}

# type_text TEXT: real X key events.
type_text() { xdotool type --delay "${KV_TYPE_DELAY:-40}" -- "$1"; }
press_keys() { xdotool key --delay 40 "$@"; }

# read_text TITLE: the exact text of that window's edit control (UTF-8).
read_text() { probe gettext "$1"; }

# win_path PATH: a Unix path as Wine's drive Z: names it.
win_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

# expect_text TITLE EXPECTED [SECONDS]: waits until the text equals EXPECTED (one
# kvprobe polls inside Wine; a window that comes late is waited for too).
expect_text() {
  local title="$1" expected="$2" secs="${3:-10}" got="" file="$KV_TMP/expected.txt"
  printf '%s' "$expected" >"$file"
  await "the text of '$title'" probe wait-text "$title" "$(win_path "$file")" "$((secs * 1000))" >"$KV_TMP/got-text.txt" &&
    return 0
  got="$(cat "$KV_TMP/got-text.txt")"
  import -window root "$KV_ARTIFACTS/$KV_SCENARIO.expect-text-failed.png" 2>/dev/null || true
  timed_out "text of '$title' after $(kv_secs "$secs") s: '$got' (expected '$expected'; Wine's foreground: '$(said_by probe foreground)'," \
    "X focus: '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)')"
}

# dialog_text TITLE: the static texts of a dialog (message box), one per line.
dialog_text() { probe dialog-text "$1"; }
# press_button TITLE CAPTION: clicks the button CAPTION of window TITLE once the window
# has it: a dialog's window is there a moment before its buttons, longer on a busy machine.
press_button() {
  local deadline
  deadline=$(kv_deadline 10)
  until await "the button '$2' in '$1'" probe press "$1" "$2"; do
    [ $SECONDS -ge $deadline ] && timed_out "could not press '$2' in '$1' within $(kv_secs 10) s"
    sleep 0.2
  done
}

# screenshot XID NAME: a PNG of the window into the artefacts folder.
screenshot() {
  xdotool windowraise "$1" 2>/dev/null || true
  window_shot "$1" "$2"
  step "screenshot: $KV_ARTIFACTS/$2.png"
}

# window_shot XID NAME: a PNG of the window into the artefacts folder, waited for: a
# window that has only just come up may not be ready for a picture yet.
window_shot() {
  local id="$1" name="$2" deadline said="" file="$KV_ARTIFACTS/$2.png"
  deadline=$(kv_deadline 5)
  until said="$(import -window "$id" "$file" 2>&1)" && [ -s "$file" ]; do
    if [ $SECONDS -ge $deadline ]; then
      fail "no picture of window $id ('$(xdotool getwindowname "$id" 2>/dev/null || echo gone)') for $name within" \
        "$(kv_secs 5) s: import said '$(one_line "${said:-an empty picture}")';" \
        "$(xwininfo -id "$id" 2>&1 | grep -E 'Map State|error' | tr -s ' ' || true)"
    fi
    sleep 0.2
  done
}

# wait_exit PID [SECONDS]: waits for a started program to end.
wait_exit() {
  local pid="$1" secs deadline
  secs=$(kv_secs "${2:-20}")
  deadline=$((SECONDS + secs))
  emulated_hang_start
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "process $pid did not end within ${secs} s (shown: '$(shown_titles)')"
    emulated_hung && fail "process $pid did not end: $EMULATED_HUNG (shown: '$(shown_titles)')"
    sleep 0.1
  done
}

# session_processes: the processes this scenario started that still run, "name(state)"
# each (what a wait for a program's window saw).
session_processes() {
  local pid stat list=""
  for pid in $(kv_token_pids "${KV_REAP_TOKEN:-none}"); do
    read -r stat <"/proc/$pid/stat" 2>/dev/null || continue
    list+="$(cut -c1-15 <"/proc/$pid/comm")($(cut -d' ' -f1 <<<"${stat##*) }")) "
  done
  printf '%s' "$list"
}

TARGET_TITLE="Kovira Test Target"
# start_target: starts the test target and focuses it; prints nothing, sets TARGET_XID.
start_target() {
  start_program kvtarget.exe
  TARGET_PID=$LAST_PID
  TARGET_XID=$(wait_window "$TARGET_TITLE") ||
    fail "the test target showed no window (its launcher $TARGET_PID:" \
      "$(kill -0 "$TARGET_PID" 2>/dev/null && echo "still running" || echo "ended"); running: $(session_processes))"
  focus_window "$TARGET_XID" "$TARGET_TITLE"
}

NOTEPAD_TITLE="Untitled - Notepad"
# start_notepad: starts the prefix's own notepad and focuses it; sets NOTEPAD_XID.
start_notepad() {
  ("$KV_WINE" notepad </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  NOTEPAD_XID=$(wait_window "$NOTEPAD_TITLE")
  focus_window "$NOTEPAD_XID" "$NOTEPAD_TITLE"
}

MAIN_TITLE="Kovira++ (nuvopelar) . Direct Tamil Typing (in a sole application even) . A potpourri of nifty Tools"

# kvword ARGS...: the scenarios' hand on the running stand-in word processor
# (tests/e2e/programs/standin_word/word_control.cpp), called as every helper is; its
# reason, or its call's failure, goes to stderr.
kvword() {
  local status=0
  helper_call "$KV_BIN/kvword.exe" "$@" || status=$?
  [ "$status" = 0 ] || probe_reason >&2
  return "$status"
}

# run FONT BOLD TEXT [FONTBI [LANGUAGE [COLOR]]]: one run line of the stand-in's
# document form, every field written as its dump writes it.
run() {
  printf 'run\tfont=%s\tfontbi=%s\tbold=%s\tboldbi=0\titalic=0\tcolor=%s\tlanguage=%s\ttext=%s\n' \
    "$1" "${4:-}" "$2" "${6:-0}" "${5:-0}" "$3"
}

# expect_dump FILE [SECONDS]: the stand-in's document equals FILE in time.
expect_dump() {
  await "the document" kvword wait-dump "$(win_path "$1")" "$(( ${2:-20} * 1000 ))" >"$KV_TMP/got.txt" ||
    timed_out "the document is '$(cat "$KV_TMP/got.txt")', expected '$(cat "$1")'"
}

WORD_TITLE="Kovira Fake Word"
# start_word [ARGS...]: registers the stand-in word processor under the ProgID
# "Word.Application", starts it with ARGS and waits until its window shows and
# its automation object runs; sets WORD_PID and WORD_XID.
start_word() {
  "$KV_WINE" "$KV_BIN/winword.exe" /regserver </dev/null || fail "winword.exe /regserver failed"
  start_program winword.exe "$@"
  WORD_PID=$LAST_PID
  WORD_XID=$(wait_window "$WORD_TITLE")
  await "the stand-in word processor's automation object" kvword wait-running 20000 ||
    timed_out "the stand-in word processor did not reach the running object table within $(kv_secs 20) s"
}

# ---------------------------------------------------------------- drawn glyphs
# snap_child TITLE CLASS NAME: NAME.png in the artefacts, the screen area of the first
# child of class CLASS of window TITLE: its left half inside its border, clear of
# scroll bars.
snap_child() {
  local left top right bottom
  local rect
  rect="$(probe child-rect "$1" "$2")" || fail "no $2 in '$1': $(probe_reason)"
  read -r left top right bottom <<<"$rect"
  import -window root -crop "$(( (right - left) / 2 ))x$((bottom - top - 4))+$((left + 2))+$((top + 2))" +repage \
    "$KV_ARTIFACTS/$3.png" || fail "screenshot $3 failed"
}

# glyph_shapes PNG: the separate shapes of ink of the image, one "WxH+X+Y AREA" a line.
glyph_shapes() {
  /usr/bin/convert "$1" -colorspace gray -threshold 50% -negate \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk 'NR > 1 && $NF == "gray(255)" { print $2, $4 + 0 }'
}

# missing_glyph_boxes PNG: the missing-glyph boxes drawn in the image, one "WxH+X+Y" a
# line: one-pixel hollow rectangles of a glyph's size, shapes whose ink is exactly
# their outline (as a font draws a character it has no glyph for); no letter of any
# script is that.
missing_glyph_boxes() {
  local ink="$KV_TMP/ink.png" shape area w h x y
  /usr/bin/convert "$1" -colorspace gray -threshold 50% -negate "$ink"
  glyph_shapes "$1" | while read -r shape area; do
    IFS='x+' read -r w h x y <<<"$shape"
    [ "$w" -ge 4 ] && [ "$h" -ge 6 ] && [ "$w" -le 40 ] && [ "$h" -le 40 ] && [ "$area" -eq $((2 * w + 2 * h - 4)) ] \
      || continue
    # As many inked pixels as the outline has, and none of them inside it.
    [ "$(/usr/bin/convert "$ink" -crop "$((w - 2))x$((h - 2))+$((x + 1))+$((y + 1))" +repage -format '%[fx:maxima]' info:)" = 0 ] \
      && echo "$shape"
  done
}

# wait_drawn TITLE CLASS NAME SHAPES: waits until that child shows at least SHAPES
# shapes and two looks agree (drawn and still); the last look stays in NAME.png.
wait_drawn() {
  local deadline before="" now
  deadline=$(kv_deadline 10)
  while :; do
    snap_child "$1" "$2" "$3"
    now="$(glyph_shapes "$KV_ARTIFACTS/$3.png")"
    [ "$now" = "$before" ] && [ "$(grep -c . <<<"$now")" -ge "$4" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "the text of '$1' was not drawn within $(kv_secs 10) s (see $3.png)"
    before="$now"
    sleep 0.2
  done
}
