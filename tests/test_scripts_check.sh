#!/usr/bin/env bash
# Checks of the test and build scripts themselves.
#   test_scripts_check.sh pipes ROOT      no shell script under ROOT's scripts/, tests/,
#                                         bench/ or .ci/ pipes into a reader that stops early
#   test_scripts_check.sh timeouts TREE   every test of the ctest tree TREE has its own TIMEOUT
#   test_scripts_check.sh plain-configure ROOT
#                                         a plain CMake configure (no options but the build
#                                         type) holds no warning against the build
#   test_scripts_check.sh data-tree ROOT  a rebuild's install of the data tree keeps what a
#                                         run changed there and brings what it did not
#   test_scripts_check.sh kvwine-prefix ROOT
#                                         kvwine refuses a Wine prefix run.sh or the tests'
#                                         set-up did not prepare, and names the prepared ones
#   test_scripts_check.sh qemu-thread-data ROOT
#                                         under qemu-i386 with the emulated route's preload
#                                         library, every thread keeps its own C library data
#   test_scripts_check.sh format ROOT    every C and C++ file git tracks under ROOT is as
#                                         .clang-format lays it out
#   test_scripts_check.sh route-after-setup ROOT
#                                         test.sh and run.sh choose how Wine runs 32-bit
#                                         programs after the set-up that installs Wine
#   test_scripts_check.sh test-selection ROOT
#                                         test.sh runs a test named with -R whatever its
#                                         set leaves out, and fails a run that selects none
#   test_scripts_check.sh probe-failures ROOT
#                                         a scenario's wait on a probe that Wine did not start,
#                                         or that ended without its answer, says "probe failed"
#                                         with its exit status, not that the wait ran out of
#                                         time; a probe Wine did not start is started once more
#                                         (a RETRY line), one that answered "no" never; so
#                                         under a poll, and a failed wait names its own call
#   test_scripts_check.sh waits ROOT TREE every helper wait of the scenarios goes through
#                                         await, and none is scaled twice; a scenario's
#                                         time-out in ctest's TREE is the one its line writes
#   test_scripts_check.sh helper-calls ROOT
#                                         every X search of the scripts goes through x_search
#                                         and every helper's run through helper_call
#   test_scripts_check.sh x-search ROOT   x_search finds what is there while short-lived
#                                         windows come and go (plain xdotool searches fail)
#   test_scripts_check.sh one-configuration ROOT
#                                         run.sh and test.sh configure each build tree
#                                         they share alike, so neither rebuilds the other's
#   test_scripts_check.sh thread-mixups ROOT
#                                         the scenarios' emulated_thread_mixups finds two
#                                         threads of an emulated program on one wake-up
#                                         pipe, and nothing in sound or native processes
# A reader that stops early (grep -q, grep -m, head, awk's exit) closes the pipe while the
# writer may still write; the writer dies of SIGPIPE and, under pipefail, the pipeline
# fails although the reader found what it looked for: on a busy machine, now and then.
# The scenarios' library has text_has, list_has, text_matches and first_line instead.
set -euo pipefail

check_pipes() {
  local root="$1" files=() f found first
  while IFS= read -r -d '' f; do
    case "$f" in
      *.sh | *.bash) files+=("$f") ;;
      *) first=""; read -r first <"$f" 2>/dev/null || true
         [[ "$first" =~ ^#!.*[/\ ](ba)?sh($|[[:space:]]) ]] && files+=("$f") ;;
    esac
  done < <(find "$root/scripts" "$root/tests" "$root/bench" "$root/.ci" -type f \
             ! -name '*.cpp' ! -name '*.h' ! -name '*.py' ! -name '*.txt' ! -name '*.tsv' -print0 2>/dev/null)
  found="$(grep -nE '\|[[:space:]]*(grep([[:space:]]+-[A-Za-z0-9]+)*[[:space:]]+(-[A-Za-z]*[qm][A-Za-z0-9]*|--quiet|--silent|--max-count)([[:space:]=]|$)|head([[:space:]]|$)|awk[^|]*\bexit\b)' \
    "${files[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*#' | grep -v "^${BASH_SOURCE[0]}:" || true)"
  if [ -n "$found" ]; then
    echo "pipes into a reader that stops early (use a here-string, or the scenarios' text_has," >&2
    echo "list_has, text_matches or first_line):" >&2
    echo "$found" >&2
    return 1
  fi
  echo "no pipe into a reader that stops early in ${#files[@]} scripts"
}

check_timeouts() {
  local tree="$1" listing
  listing="$(ctest --test-dir "$tree" --show-only=json-v1)" || { echo "ctest could not list $tree" >&2; return 1; }
  python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
bare = [t["name"] for t in tests
        if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
for name in bare:
    print("no TIMEOUT of its own: " + name, file=sys.stderr)
print("%d tests, %d without a TIMEOUT of their own" % (len(tests), len(bare)))
sys.exit(1 if bare else 0)
' <<<"$listing"
}

# fake_process PROC PID EXE FD-OF-EACH-THREAD...: a process in the fake /proc tree PROC,
# its first thread idle on pipe 7, the others each blocked reading 16 bytes of the pipe
# given, and a qemu-like thread in a futex wait.
fake_process() {
  local proc="$1" pid="$2" exe="$3" tid fd
  shift 3
  mkdir -p "$proc/$pid/task/$pid" "$proc/$pid/task/$((pid + 1))" "$proc/$pid/fd"
  ln -s "$exe" "$proc/$pid/exe"
  printf '%s\0' "$exe" 'Z:\\run\\Kovira++.exe' >"$proc/$pid/cmdline"
  echo "0 0x7 0xc10710 0x10 0x3ffa2ff4" >"$proc/$pid/task/$pid/syscall"
  echo "202 0x55db46e3a988 0x0 0xffffffff 0x0" >"$proc/$pid/task/$((pid + 1))/syscall"
  ln -s "pipe:[700]" "$proc/$pid/fd/7"
  tid=$((pid + 10))
  for fd in "$@"; do
    mkdir -p "$proc/$pid/task/$tid"
    printf '0 0x%x 0x34cfbe0 0x10 0x3ffa2ff4\n' "$fd" >"$proc/$pid/task/$tid/syscall"
    [ -L "$proc/$pid/fd/$fd" ] || ln -s "pipe:[$((700 + fd))]" "$proc/$pid/fd/$fd"
    tid=$((tid + 1))
  done
}

# The probe's endings planted: a stand-in for the Wine loader (KV_WINE) that acts out one
# for each call (PLANT: the endings of the first, second ... call, comma-separated; the
# last stands for every later call), and scenarios whose only step is one of lib.sh's
# waits or polls on it.
check_probe_failures() {
  local root="$1" work failures=0
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/bin" "$work/artifacts"
  # Each call counted in calls.txt; lines end in CR LF as a Windows program's do.
  cat >"$work/fakewine" <<'EOT'
#!/usr/bin/env bash
echo x >>"$PLANT_DIR/calls.txt"
calls=$(wc -l <"$PLANT_DIR/calls.txt")
IFS=, read -r -a endings <<<"$PLANT"
[ "$calls" -le "${#endings[@]}" ] && ending="${endings[$((calls - 1))]}" || ending="${endings[-1]}"
case "$ending" in
  not-started)
    printf 'wine: could not load kernel32.dll, status c0000135 (planted)\n' >&2
    exit 42 ;;
  answered)
    printf 'kv-helper: started\r\nkv-helper: answered 0\r\n' >&2
    exit 0 ;;
  crashed)
    printf 'kv-helper: started\r\n0024:err:seh:planted unhandled page fault\r\n' >&2
    exit 5 ;;
  no)
    printf 'kv-helper: started\r\n0024:fixme:planted:noise\r\nkvprobe: planted no to %s\r\nkv-helper: answered 1\r\n' "$2" >&2
    exit 1 ;;
  hung)
    printf 'kv-helper: started\r\n' >&2
    exec sleep 600 ;;
esac
EOT
  chmod +x "$work/fakewine"
  # The planted scenarios: lib.sh's wait_gone; press_button's poll; the poll of
  # floater_option_point, called inside $(...); wait_note, whose time-out message runs
  # probes of its own.
  printf 'source "%s/tests/e2e/lib.sh"\nwait_gone "Planted Window" 1\necho "the wait passed"\n' "$root" >"$work/planted_wait.sh"
  printf 'source "%s/tests/e2e/lib.sh"\npress_button "Planted Window" "OK"\necho "the poll passed"\n' "$root" >"$work/planted_poll.sh"
  printf 'source "%s/tests/e2e/lib.sh"\nsource "%s/tests/e2e/scenarios/lib_shell.bash"\npoint=$(floater_option_point 6)\necho "the poll passed: $point"\n' \
    "$root" "$root" >"$work/planted_subshell_poll.sh"
  printf 'source "%s/tests/e2e/lib.sh"\nsource "%s/tests/e2e/scenarios/lib_shell.bash"\nwait_note "Planted" 1\necho "the wait passed"\n' \
    "$root" "$root" >"$work/planted_note.sh"
  plant_helper_call_endings "$root" "$work"
  # expect SCENARIO PLANT WANT-STATUS WANT-CALLS WANT-RETRY WANT-SAID...: the planted
  # SCENARIO with PLANT exits WANT-STATUS, starts the probe WANT-CALLS times, writes a RETRY
  # line or not (yes/no), gives one FAIL line when it fails, and its output holds each
  # WANT-SAID; a WANT-SAID that begins with '!' must not be there. (A failure inside $(...)
  # ends the scenario with SIGUSR1: exit status 138.)
  expect() {
    local scenario="$1" plant="$2" want_status="$3" want_calls="$4" want_retry="$5" status=0 out calls said wrong=""
    shift 5
    rm -f "$work/calls.txt"
    out="$(PLANT="$plant" PLANT_DIR="$work" KV_WINE="$work/fakewine" KV_BIN="$work/bin" KV_ARTIFACTS="$work/artifacts" \
      KV_OWN_SESSION=0 DISPLAY=:kv-no-display WINEPREFIX="$work/prefix" KV_SLOW=1 \
      timeout 60 bash "$work/$scenario.sh" 2>&1)" || status=$?
    calls=$(wc -l <"$work/calls.txt" 2>/dev/null || echo 0)
    [ "$status" = "$want_status" ] || wrong+=" exit status $status, wanted $want_status;"
    [ "$calls" = "$want_calls" ] || wrong+=" $calls probe starts, wanted $want_calls;"
    if [ "$want_retry" = yes ] && ! grep -qE "^RETRY \[$scenario\]: probe failed: Wine did not start kvprobe" <<<"$out"; then
      wrong+=" no RETRY line;"
    fi
    if [ "$want_retry" = no ] && grep -q '^RETRY' <<<"$out"; then wrong+=" a RETRY line;"; fi
    if [ "$want_status" != 0 ] && [ "$(grep -c '^FAIL' <<<"$out")" != 1 ]; then wrong+=" other than one FAIL line;"; fi
    for said in "$@"; do
      if [ "${said:0:1}" = '!' ]; then
        grep -qF -- "${said:1}" <<<"$out" && wrong+=" something saying '${said:1}';"
      else
        grep -qF -- "$said" <<<"$out" || wrong+=" nothing saying '$said';"
      fi
    done
    if [ -n "$wrong" ]; then
      printf 'planted probe %s under %s:%s the scenario said:\n%s\n' "$plant" "$scenario" "$wrong" "$(sed 's/^/    /' <<<"$out")" >&2
      failures=$((failures + 1))
    fi
  }
  expect planted_wait crashed 1 1 no \
    "could not wait for window 'Planted Window' to go away: probe failed: kvprobe 'wait-gone' 'Planted Window' '1000'" \
    "ended without its answer (exit status 5; Wine said: '0024:err:seh:planted unhandled page fault')" "!did not go away"
  expect planted_wait not-started 1 2 yes \
    "could not wait for window 'Planted Window' to go away: probe failed: Wine did not start kvprobe" \
    "(exit status 42; Wine said: 'wine: could not load kernel32.dll, status c0000135 (planted)'), the second time too" \
    "!did not go away"
  expect planted_wait not-started,answered 0 2 yes "the wait passed"
  expect planted_wait no 1 1 no "window 'Planted Window' did not go away within 1 s" \
    "[the wait's answer: kvprobe 'wait-gone' 'Planted Window' '1000': kvprobe: planted no to wait-gone]"
  # A poll goes on only on the helper's own answer: a crash under it fails the scenario.
  expect planted_poll crashed,answered 1 1 no \
    "could not wait for the button 'OK' in 'Planted Window': probe failed: kvprobe 'press' 'Planted Window' 'OK' ended without its answer" \
    "!the poll passed"
  expect planted_poll no,answered 0 2 no "the poll passed"
  expect planted_poll not-started,answered 0 2 yes "the poll passed"
  expect planted_subshell_poll crashed,answered 138 1 no \
    "could not wait for the floater's options list: probe failed: kvprobe 'check-item-point' 'Lfks Floater' '6' ended without its answer" \
    "!the poll passed"
  # A wait's failure names its own call, whatever its message runs after it.
  expect planted_note crashed,no 1 1 no \
    "could not wait for the note to say 'Planted': probe failed: kvprobe 'wait-contains' 'Kovira++ Notification' 'Planted' '1000' ended without its answer" \
    "!planted no to gettext" "!the wait passed"
  expect planted_note no 1 3 no "the note does not say 'Planted' after 1 s" \
    "[the wait's answer: kvprobe 'wait-contains' 'Kovira++ Notification' 'Planted' '1000': kvprobe: planted no to wait-contains]"
  # A scenario whose command fails outside a check (set -e ends it) says so, and where.
  printf 'source "%s/tests/e2e/lib.sh"\nread_window() { local n; n="$(read_text "Planted Window" | wc -c)"; echo "$n"; }\nread_window\necho "went on"\n' \
    "$root" >"$work/planted_outside.sh"
  local out status=0
  rm -f "$work/calls.txt"
  out="$(PLANT=no PLANT_DIR="$work" KV_WINE="$work/fakewine" KV_BIN="$work/bin" KV_ARTIFACTS="$work/artifacts" \
    KV_OWN_SESSION=0 DISPLAY=:kv-no-display WINEPREFIX="$work/prefix" KV_SLOW=1 \
    bash "$work/planted_outside.sh" 2>&1)" || status=$?
  local want='FAIL [planted_outside]: stopped outside a check, exit status 1 at planted_outside.sh:2: n="$(read_text "Planted Window" | wc -c)"'
  if [ "$status" != 1 ] || ! grep -qF -- "$want" <<<"$out" || grep -qF "went on" <<<"$out"; then
    printf 'a command failing outside a check: exit status %s, wanted 1 and the line\n    %s\nthe scenario said:\n%s\n' \
      "$status" "$want" "$(sed 's/^/    /' <<<"$out")" >&2
    failures=$((failures + 1))
  fi
  expect_helper_call_endings
  [ $failures = 0 ] || return 1
  echo "waits and polls: a probe that crashed or that Wine did not start is named as failed with its exit status," \
    "under a wait, a poll and a poll inside \$(...), and a failed wait names its own call whatever its message runs;" \
    "Wine's failure to start it is retried once (a RETRY line), a \"no\" is not;" \
    "a command failing outside a check is named with its line;" \
    "a crash under an absence check, under \$(...) in a loop's condition, under close_kovira and snap_child" \
    "fails with the call's own reason, one start each; a hung probe fails, named, within its bound;" \
    "a failure's message keeps its cause (said_by); the probe log marks where each run begins"
}

# plant_helper_call_endings ROOT WORK: the planted scenarios of helper_call's one place
# (check_probe_failures' fake Wine in WORK): an absence check, a $(...) in a loop's
# condition, close_kovira and snap_child, a failure's message (said_by), a hung wait.
plant_helper_call_endings() {
  local root="$1" work="$2"
  printf 'source "%s/tests/e2e/lib.sh"\nprobe exists "Planted Window" >/dev/null 2>&1 && fail "a planted window came up"\necho "the check passed"\n' \
    "$root" >"$work/planted_absence.sh"
  printf 'source "%s/tests/e2e/lib.sh"\ndeadline=$(kv_deadline 2)\nuntil [ "$(probe gettext "Planted Window")" = ready ]; do\n  [ $SECONDS -ge $deadline ] && fail "the planted window never said ready"\n  sleep 0.2\ndone\necho "the poll passed"\n' \
    "$root" >"$work/planted_loop.sh"
  printf 'source "%s/tests/e2e/lib.sh"\nsource "%s/tests/e2e/scenarios/lib_shell.bash"\nKOVIRA_PID=$$\nclose_kovira\necho "closed"\n' \
    "$root" "$root" >"$work/planted_close.sh"
  # (Two substitutions in one command: bash 5.2 runs a trap pending from the first as it
  # parses the second, and goes on.)
  printf 'source "%s/tests/e2e/lib.sh"\ntext="$(probe gettext "Planted Window")" more="$(echo more)"\necho "went on"\n' \
    "$root" >"$work/planted_two.sh"
  printf 'source "%s/tests/e2e/lib.sh"\nsnap_child "Planted Window" edit planted\necho "snapped"\n' "$root" >"$work/planted_snap.sh"
  printf 'source "%s/tests/e2e/lib.sh"\nfail "the planted window is gone (Wine sees: '"'"'$(said_by probe foreground)'"'"')"\n' \
    "$root" >"$work/planted_message.sh"
}

# expect_helper_call_endings: the scenarios plant_helper_call_endings wrote, each with
# its planted ending (expect and failures are check_probe_failures').
expect_helper_call_endings() {
  # A crash is never read as "no": neither under an absence check (whose stderr is
  # thrown away), nor under $(...) in a loop's condition (started once, not till the
  # loop's deadline), nor where a close or a rectangle's "no" has a cause of its own.
  expect planted_absence crashed 1 1 no \
    "FAIL [planted_absence]: probe failed: kvprobe 'exists' 'Planted Window' ended without its answer (exit status 5" \
    "!a planted window came up" "!the check passed"
  expect planted_absence no 0 1 no "the check passed"
  expect planted_loop crashed 138 1 no \
    "FAIL [planted_loop]: probe failed: kvprobe 'gettext' 'Planted Window' ended without its answer (exit status 5" \
    "!never said ready" "!the poll passed"
  expect planted_close crashed 1 1 no "FAIL [planted_close]: probe failed: kvprobe 'close'" "!could not close the main window"
  expect planted_close no 1 1 no "FAIL [planted_close]: could not close the main window: kvprobe 'close'" \
    "planted no to close"
  expect planted_snap crashed 138 1 no "FAIL [planted_snap]: probe failed: kvprobe 'child-rect' 'Planted Window' 'edit'" \
    "!no edit in" "!snapped"
  expect planted_two crashed 138 1 no "FAIL [planted_two]: probe failed: kvprobe 'gettext' 'Planted Window' ended" "!went on"
  # A failure's message that quotes a helper keeps its own cause when that helper fails.
  expect planted_message crashed 1 1 no \
    "FAIL [planted_message]: the planted window is gone (Wine sees: '(probe failed: kvprobe 'foreground' ended without its answer"
  # A hung wait is killed at its bound, its wait's 1 s and the margin, and named.
  local started=$SECONDS margin bound
  margin="$(sed -n 's/^KV_HELPER_MARGIN=\([0-9]*\).*/\1/p' "$root/tests/e2e/lib.sh")"
  bound=$((1 + ${margin:-15}))
  expect planted_wait hung 1 1 no \
    "could not wait for window 'Planted Window' to go away: probe failed: kvprobe 'wait-gone' 'Planted Window' '1000' HUNG: no answer within $bound s" \
    "!did not go away"
  if [ $((SECONDS - started)) -gt $((bound + 10)) ]; then
    echo "the planted hung wait failed after $((SECONDS - started)) s, its bound being $bound s" >&2
    failures=$((failures + 1))
  fi
  # Each run of a scenario marks its start in the probe log.
  local runs
  runs="$(grep -c '^==== planted_absence: a run begins at ' "$work/artifacts/planted_absence.probe.log" 2>/dev/null || true)"
  if [ "$runs" != 2 ]; then
    echo "planted_absence ran twice; its probe log marks ${runs:-no} run beginnings" >&2
    failures=$((failures + 1))
  fi
}

# Every wait on a helper goes through lib.sh's await, which tells a helper that did not
# answer from a time-out: no "probe wait-... || fail" line is left in the scenarios'
# scripts. Every wait is scaled once: kvprobe and kvword scale the milliseconds they are
# given, so "$(kv_secs N)000" passed to them waits KV_SLOW times too long.
check_waits() {
  local root="$1" tree="$2" files found=""
  mapfile -t files < <(find "$root/tests/e2e" -type f \( -name '*.sh' -o -name '*.bash' \) | sort)
  # Lines joined where they end in a backslash, so that a call after "await ... \" counts.
  found+="$(awk '
    { part = $0; if (held != "") sub(/^[[:space:]]+/, "", part)
      line = (held == "" ? "" : held " ") part; start = (held == "" ? FNR : start) }
    /\\$/ { held = line; sub(/[[:space:]]*\\$/, "", held); next }
    { held = "" }
    line ~ /^[[:space:]]*#/ { next }
    line ~ /(^|[^_[:alnum:]])(probe|hook_probe|kvword) wait-/ && line !~ /await "[^"]*" (probe|hook_probe|kvword) wait-/ {
      print FILENAME ":" start ": a wait outside await: " line
    }
    line ~ /(^|[^_[:alnum:]])wait_failed / { print FILENAME ":" start ": wait_failed is gone (await, timed_out): " line }
    line ~ /kv_secs[^)]*\)000|kv_secs[^)]*\)[[:space:]]*\*[[:space:]]*1000/ {
      print FILENAME ":" start ": a wait scaled twice (kvprobe and kvword scale milliseconds themselves): " line
    }' "${files[@]}")"
  # A scenario's time-out is the figure its line writes, as ctest holds it in the configured
  # TREE: a later set_tests_properties(... TIMEOUT ...), a figure worked out (math(EXPR ...),
  # a variable) or scaled again on its way shows as a difference. The line is the call in
  # tests/e2e/CMakeLists.txt that ctest's backtrace of the test leads to: a scenario
  # function's (kovira_scenario, kovira_package_run: NAME SECONDS ...), or an add_test whose
  # next command, set_tests_properties, writes its TIMEOUT.
  local json scenarios report
  report="$(mktemp)"
  json="$(ctest --test-dir "$tree" --show-only=json-v1)" || { echo "ctest could not list the tests of $tree" >&2; return 1; }
  scenarios="$(python3 -c '
import json, re, sys
listing, listing_file = json.loads(sys.argv[1]), sys.argv[2]
graph, text = listing["backtraceGraph"], open(listing_file).read()

def command_at(line):
    """The command that begins on this line of the file, comments taken out."""
    rest = "\n".join(text.split("\n")[line - 1:])
    depth, end = 0, 0
    for end, char in enumerate(rest):
        depth += char == "("
        depth -= char == ")"
        if char == ")" and depth == 0:
            break
    return re.sub(r"#[^\n]*", "", rest[:end + 1]), rest[end + 1:]

def written(line):
    command, after = command_at(line)
    words = command.replace("(", " ").replace(")", " ").split()
    if re.fullmatch(r"kovira_(scenario|package_run)", words[0]):
        return words[2] if len(words) > 2 else None
    if words[0] == "add_test":
        following = re.match(r"\s*(set_tests_properties\([^)]*\))", re.sub(r"#[^\n]*", "", after))
        if following and following.group(1).split()[0] == "set_tests_properties(" + words[2]:
            figure = re.search(r"\bTIMEOUT\s+(\S+)", following.group(1))
            return figure.group(1) if figure else None
    return None

scenarios = 0
for test in listing["tests"]:
    name, node, line = test["name"], test.get("backtrace"), None
    while node is not None:  # the outermost call in the file
        frame = graph["nodes"][node]
        if graph["files"][frame["file"]].endswith("tests/e2e/CMakeLists.txt"):
            line = frame.get("line", line)
        node = frame.get("parent")
    if line is None or not re.match(r"(e2e|package\.run)\.", name):
        continue
    scenarios += 1
    timeout = next(("%g" % float(p["value"]) for p in test.get("properties", []) if p["name"] == "TIMEOUT"), "none")
    figure = written(line)
    if figure is None or not figure.isdigit():
        what = "no figure" if figure is None else "no figure but " + figure
        print(f"tests/e2e/CMakeLists.txt:{line}: {name}: its line writes {what}; ctest has {timeout} s")
    elif float(timeout) != float(figure):
        print(f"tests/e2e/CMakeLists.txt:{line}: {name}: its line writes {figure} s, ctest has {timeout} s (set again or scaled elsewhere)")
print(scenarios, file=sys.stderr)
' "$json" "$root/tests/e2e/CMakeLists.txt" 2>&1 >"$report")" ||
    { echo "the time-outs of $tree could not be read: $scenarios" >&2; rm -f "$report"; return 1; }
  [ "${scenarios:-0}" -gt 0 ] || found+="${found:+$'\n'}$tree: no scenario registered, so no time-out compared"
  [ ! -s "$report" ] || found+="${found:+$'\n'}$(cat "$report")"
  rm -f "$report"
  if [ -n "$found" ]; then
    echo "$found" >&2
    return 1
  fi
  echo "${#files[@]} scenario scripts: every helper wait goes through await, and none is scaled twice;" \
    "the time-outs of $scenarios scenarios in $tree are the ones their lines write"
}

# Every X window search of the scenarios goes through lib.sh's x_search, and every run of
# a helper through helper_call, the one place that fails the scenario when the helper
# crashed, hung or was not started: no "xdotool search" elsewhere, no helper program run
# by hand (but the benchmark's served probe, which fails in served_probe), no helper call
# in a <(...) (the scenario goes on without waiting for it, its failure too), and no
# helper quoted in a failure's message but through said_by, which keeps the message's
# own cause when the helper fails.
check_helper_calls() {
  local root="$1" files found
  mapfile -t files < <(find "$root/tests" "$root/scripts" "$root/bench" "$root/.ci" -type f \( -name '*.sh' -o -name '*.bash' \) \
    ! -path "${BASH_SOURCE[0]}" ! -name "$(basename "${BASH_SOURCE[0]}")" 2>/dev/null | sort)
  found="$(awk '
    FNR == 1 { held = ""; in_search = 0 }
    { part = $0; if (held != "") sub(/^[[:space:]]+/, "", part)
      line = (held == "" ? "" : held " ") part; start = (held == "" ? FNR : start) }
    /\\$/ { held = line; sub(/[[:space:]]*\\$/, "", held); next }
    { held = "" }
    line ~ /^x_search\(\) \{/ { in_search = 1 }
    in_search { if (line ~ /^}/) in_search = 0; next }
    line ~ /^[[:space:]]*#/ { next }
    # scripts/: run.sh only looks for its main window to say it is up, an error as "not yet".
    FILENAME !~ /\/scripts\// && line ~ /xdotool([[:space:]]+-[-[:alnum:]]+)*[[:space:]]+search([[:space:]]|$)/ {
      print FILENAME ":" start ": an X search outside x_search: " line
    }
    line ~ /KV_WINE}?"?[[:space:]]+"?[^[:space:]]*(kvprobe|kvword|kvfocusprobe)\.exe/ && line !~ /kvprobe\.exe"? serve/ {
      print FILENAME ":" start ": a helper run outside helper_call: " line
    }
    line ~ /<\([[:space:]]*(probe|hook_probe|kvword|helper_call|read_text|dialog_text)[[:space:]]/ {
      print FILENAME ":" start ": a helper call in <(...), which the scenario does not wait for (capture it with $(...) first): " line
    }
    line ~ /\$\((probe|hook_probe|kvword)[[:space:]][^()|]*\|\|[[:space:]]*true[[:space:]]*\)/ {
      print FILENAME ":" start ": a helper quoted in a message without said_by: " line; next
    }
    match(line, /(^|[^_[:alnum:]])(fail|timed_out) "/) &&
      substr(line, RSTART + RLENGTH) ~ /\$\((probe|hook_probe|kvword|dialog_text|read_text|note_text|program_state)[[:space:])]/ {
      print FILENAME ":" start ": a helper quoted in a failure message without said_by: " line
    }' "${files[@]}")"
  if [ -n "$found" ]; then
    echo "$found" >&2
    return 1
  fi
  echo "${#files[@]} scripts: every X search goes through x_search, every helper call through helper_call," \
    "none in a <(...), and a message quotes a helper through said_by"
}

# x_search while short-lived X windows come and go, as Wine's windows, menus and helpers
# do: on a display of its own, a program makes and destroys windows without a pause
# beside one window that stays, and a planted scenario searches for it 100 times through
# lib.sh's first_window, shown_titles and x_search. Each search finds it, and a search for
# nothing finds nothing; meanwhile plain xdotool searches must have failed now and then,
# or the check proves nothing.
check_x_search() {
  local root="$1" work xvfb="" churn="" num="" out status=0 plain=0 i
  for i in Xvfb xdotool python3; do
    command -v "$i" >/dev/null || { echo "SKIP: $i is not installed" >&2; return 77; }
  done
  work="$(mktemp -d)"
  trap 'kill $churn $xvfb 2>/dev/null; rm -rf "$work"' RETURN
  mkfifo "$work/displayfd"
  Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp 9>"$work/displayfd" >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 30 num <"$work/displayfd" || true
  [ -n "$num" ] || { echo "Xvfb reported no display within 30 s" >&2; return 1; }
  cat >"$work/churn.py" <<'EOT'
# One window "Planted Anchor" that stays; pairs of windows "Planted Churn" made, shown
# and destroyed without a pause, until killed.
import ctypes
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XMapWindow.argtypes = x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XFlush.argtypes = x.XSync.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
def window(name, at):
    w = x.XCreateSimpleWindow(d, root, at, at, 60, 40, 0, 0, 0)
    x.XStoreName(d, w, name)
    x.XMapWindow(d, w)
    return w
window(b"Planted Anchor", 300)
x.XSync(d, 0)
print("ready", flush=True)
while True:
    pair = [window(b"Planted Churn", 10), window(b"Planted Churn", 20)]
    x.XFlush(d)
    for w in pair:
        x.XDestroyWindow(d, w)
    x.XFlush(d)
EOT
  DISPLAY=":$num" python3 -u "$work/churn.py" >"$work/churn.out" 2>&1 &
  churn=$!
  for i in $(seq 100); do
    grep -q ready "$work/churn.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q ready "$work/churn.out" || { echo "the window maker did not start: $(cat "$work/churn.out")" >&2; return 1; }
  for i in $(seq 100); do
    DISPLAY=":$num" xdotool search --onlyvisible --name '^Planted Anchor$' >/dev/null 2>&1 || plain=$((plain + 1))
  done
  mkdir -p "$work/bin" "$work/artifacts"
  cat >"$work/planted_search.sh" <<EOT
source "$root/tests/e2e/lib.sh"
for i in \$(seq 100); do
  first_window --onlyvisible --name '^Planted Anchor\$' >/dev/null || fail "search \$i: first_window found no 'Planted Anchor'"
  text_has "\$(shown_titles)" "Planted Anchor" || fail "search \$i: shown_titles does not show 'Planted Anchor'"
  [ -z "\$(x_search --name '^Planted Nothing\$')" ] || fail "search \$i: x_search found a window of no such name"
done
echo "100 rounds of searches found the window that stays"
EOT
  out="$(DISPLAY=":$num" KV_BIN="$work/bin" KV_ARTIFACTS="$work/artifacts" KV_OWN_SESSION=0 WINEPREFIX="$work/prefix" \
    KV_SLOW=1 timeout 300 bash "$work/planted_search.sh" 2>&1)" || status=$?
  if [ "$status" != 0 ]; then
    printf 'searches while windows come and go failed (exit status %s); the planted scenario said:\n%s\n' \
      "$status" "$(sed 's/^/    /' <<<"$out")" >&2
    return 1
  fi
  if [ "$plain" = 0 ]; then
    echo "no plain xdotool search failed while the windows came and went: the check proves nothing" >&2
    return 1
  fi
  echo "x_search: 100 rounds of searches found the window that stays while others came and went" \
    "(there, $plain of 100 plain xdotool searches failed)"
}

check_thread_mixups() {
  local root="$1" proc found want
  source "$root/scripts/lib/common.sh" # before the trap below, which a sourced file's end runs
  proc="$(mktemp -d)"
  trap 'rm -rf "$proc"' RETURN
  fake_process "$proc" 100 /usr/bin/qemu-i386 18 22 22  # two threads on pipe 22
  fake_process "$proc" 200 /usr/bin/qemu-i386 18 22 37  # every thread on its own
  fake_process "$proc" 300 /usr/lib/wine/wine 22 22     # not emulated
  eval "$(grep '^emulated_thread_mixups()' "$root/tests/e2e/lib.sh")"
  kv_token_pids() { echo 100 200 300; }
  found="$(KV_SCENARIO=check KV_PROC_ROOT="$proc" KV_QEMU=/usr/bin/qemu-i386 emulated_thread_mixups)"
  want="QEMU-THREADS [check]: in the emulated Kovira++.exe (pid 100) threads 111 112 all wait for a wake-up on pipe 22,"
  if [ "$(wc -l <<<"$found")" != 1 ] || [ "${found:0:${#want}}" != "$want" ]; then
    printf 'emulated_thread_mixups found:\n%s\nwanted one line beginning:\n%s\n' "$found" "$want" >&2
    return 1
  fi
  echo "emulated_thread_mixups: one emulated process of three shown, with its two threads on one pipe"
}

# A packager's or an IDE's build configures with nothing but a build type: warnings must
# not stop it (another compiler, another optimisation level), while the test run holds
# the code to none.
check_plain_configure() {
  local root="$1" tree cache
  tree="$(mktemp -d)"
  trap 'rm -rf "$tree"' RETURN
  cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release >"$tree.log" 2>&1 ||
    { cat "$tree.log" >&2; rm -f "$tree.log"; echo "a plain Release configure failed" >&2; return 1; }
  rm -f "$tree.log"
  cache="$(cat "$tree/CMakeCache.txt")"
  grep -qx 'KOVIRA_WARNINGS_AS_ERRORS:BOOL=OFF' <<<"$cache" ||
    { echo "a plain configure treats warnings as errors: $(grep KOVIRA_WARNINGS_AS_ERRORS <<<"$cache")" >&2; return 1; }
  if grep -rlq --include=flags.make --include=build.ninja -- '-Werror' "$tree"; then
    echo "a plain configure still compiles with -Werror" >&2
    return 1
  fi
  echo "plain Release configure: warnings are reported, not errors"
}

# The build installs data/Kuvo beside the program each time (cmake/InstallDataTree.cmake,
# the kovira_data_tree target); the program writes its settings, lists and notes into that
# tree. Two builds with a run between them: the run's changes stay, a missing file comes
# back, and a newer shipped version reaches only the files the run left alone.
check_data_tree() {
  local root="$1" work shipped installed general url
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  shipped="$work/shipped/Kuvo" installed="$work/bin/Kuvo"
  mkdir -p "$work/shipped" && cp -r "$root/data/Kuvo" "$shipped"
  install_tree() {
    cmake -DSOURCE="$shipped" -DDEST="$installed" -DRECORD="$work/bin/Kuvo-installed.txt" \
      -P "$root/cmake/InstallDataTree.cmake" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; return 1; }
  }
  general="Verur Erirer Ivori/Settings - General.txt" url="URL Normalizer/Settings.txt"
  install_tree
  diff -r "$shipped" "$installed" >&2 || { echo "the first install is not the data tree as shipped" >&2; return 1; }
  # A run saves its settings (written whole, beside and renamed over) and a note of its own.
  printf 'saved by a run\r\n' >"$installed/$general.tmp" && mv "$installed/$general.tmp" "$installed/$general"
  printf 'a note\r\n' >"$installed/my note.txt"
  rm "$installed/License/License.txt"
  install_tree
  [ "$(cat "$installed/$general")" = $'saved by a run\r' ] || { echo "a rebuild overwrote the settings a run saved" >&2; return 1; }
  [ -f "$installed/my note.txt" ] || { echo "a rebuild removed a file of the run's" >&2; return 1; }
  cmp -s "$shipped/License/License.txt" "$installed/License/License.txt" || { echo "a missing data file was not installed again" >&2; return 1; }
  # A newer data tree: it reaches the file the run left alone, not the one it saved.
  printf 'newer\r\n' >>"$shipped/$url" && printf 'newer\r\n' >>"$shipped/$general"
  install_tree
  cmp -s "$shipped/$url" "$installed/$url" || { echo "a newer shipped file did not reach an untouched installed one" >&2; return 1; }
  [ "$(cat "$installed/$general")" = $'saved by a run\r' ] || { echo "a newer shipped file overwrote the settings a run saved" >&2; return 1; }
  grep -q "Kept $general" "$work/install.log" || { echo "the install did not say which changed file it kept" >&2; return 1; }
  # The program's first start rewrites its settings in its own encoding (UTF-16 LE with
  # mark, CR LF), the same lines: no change of the user's. A rebuild keeps none of them as
  # changed, and a newer shipped version reaches them; one the user changed stays.
  local main="Verur Erirer Ivori/Settings.txt" floater="Verur Erirer Ivori/Settings - Floater.txt" kept
  local converter="Tamil Fonts Converter/Settings.txt"
  as_program_writes() {
    { printf '\xff\xfe'; sed '1s/^\xef\xbb\xbf//' "$installed/$1" | iconv -f UTF-8 -t UTF-16LE; } >"$installed/$1.tmp" &&
      mv "$installed/$1.tmp" "$installed/$1"
  }
  as_program_writes "$main" && as_program_writes "$floater" && as_program_writes "$converter"
  # The record as an install before it held texts left it (a tree installed by then).
  sed -Ei 's/^([0-9a-f]+) [0-9a-f]{64} /\1 /' "$work/bin/Kuvo-installed.txt"
  cmp -s "$shipped/$main" "$installed/$main" && { echo "the program's encoding was not planted in $main" >&2; return 1; }
  install_tree
  kept="$(grep "Kept " "$work/install.log" | grep -v "Kept $general" || true)"
  [ -z "$kept" ] || { echo "a rebuild after a first start kept files the user did not change: $kept" >&2; return 1; }
  printf 'newer\r\n' >>"$shipped/$main" && printf 'newer\r\n' >>"$shipped/$converter"
  install_tree
  cmp -s "$shipped/$main" "$installed/$main" || { echo "a newer $main did not reach the one the program only rewrote" >&2; return 1; }
  cmp -s "$shipped/$converter" "$installed/$converter" || { echo "a newer $converter did not reach the one the program only rewrote" >&2; return 1; }
  # Rewritten by the program once more, now with a choice of the user's in it.
  as_program_writes "$main" && as_program_writes "$converter"
  sed -i 's/K\x00\r\x00$/J\x00\r\x00/' "$installed/$main"
  printf 'the user\x27s\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$installed/$floater"
  cp "$installed/$main" "$work/main-changed" && cp "$installed/$floater" "$work/floater-changed"
  printf 'newest\r\n' >>"$shipped/$main" && printf 'newest\r\n' >>"$shipped/$floater" && printf 'newest\r\n' >>"$shipped/$converter"
  install_tree
  cmp -s "$work/main-changed" "$installed/$main" || { echo "a newer shipped $main overwrote the user's change" >&2; return 1; }
  cmp -s "$work/floater-changed" "$installed/$floater" || { echo "a newer shipped $floater overwrote the user's change" >&2; return 1; }
  cmp -s "$shipped/$converter" "$installed/$converter" || { echo "a newer $converter did not reach the one the program only rewrote twice" >&2; return 1; }
  grep -q "Kept $main" "$work/install.log" && grep -q "Kept $floater" "$work/install.log" ||
    { echo "the install did not say it kept $main and $floater:" >&2; cat "$work/install.log" >&2; return 1; }
  echo "data tree install: a run's settings and notes kept over two rebuilds, missing and newer data files installed;" \
    "files the program only rewrote in its own encoding kept as nobody's change, and newer versions reached them"
}

# scripts/kvwine runs Wine only in a prefix that run.sh or the tests' set-up prepared (its
# .kovira-ready), not in one that Wine would make, or has made, without the fonts; their own
# preparation (KV_PREPARING_PREFIX=1) and "--version" run all the same.
check_kvwine_prefix() {
  local root="$1" work failures=0
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  printf '#!/bin/sh\necho "the loader ran: $*"\n' >"$work/loader" && chmod +x "$work/loader"
  mkdir -p "$work/data/kovira/prefix-win32" "$work/made"
  touch "$work/data/kovira/prefix-win32/.kovira-ready"
  # expect WANT-STATUS WANT-SAID PREFIX [VAR=VALUE...] -- ARGS...: kvwine run so exits
  # WANT-STATUS and says WANT-SAID.
  expect() {
    local want_status="$1" want_said="$2" prefix="$3" status=0 out settings=()
    shift 3
    while [ "$1" != -- ]; do settings+=("$1"); shift; done
    shift
    out="$(env "${settings[@]}" KV_WINE_LOADER="$work/loader" XDG_DATA_HOME="$work/data" WINEPREFIX="$prefix" \
      sh "$root/scripts/kvwine" "$@" 2>&1)" || status=$?
    if [ "$status" != "$want_status" ] || ! grep -qF -- "$want_said" <<<"$out"; then
      printf 'kvwine %s in %s: exit status %s, wanted %s saying "%s"; it said:\n%s\n' "$*" "$prefix" "$status" \
        "$want_status" "$want_said" "$(sed 's/^/    /' <<<"$out")" >&2
      failures=$((failures + 1))
    fi
  }
  expect 125 "is not a Wine prefix prepared for Kovira++" "$work/missing" -- notepad
  expect 125 "Prepared here: $work/data/kovira/prefix-win32" "$work/made" -- notepad
  [ ! -e "$work/missing" ] || { echo "kvwine made the prefix it refused" >&2; failures=$((failures + 1)); }
  expect 0 "the loader ran: notepad" "$work/data/kovira/prefix-win32" -- notepad
  expect 0 "the loader ran: wineboot -i" "$work/missing" KV_PREPARING_PREFIX=1 -- wineboot -i
  expect 0 "the loader ran: --version" "$work/missing" -- --version
  [ $failures = 0 ] || return 1
  echo "kvwine: an unprepared prefix refused, naming the prepared ones; a prepared one, the preparation and --version run"
}

# kv_start_xvfb takes a display only once a client can open it: an Xvfb that reports a
# display nobody can open, or that reports one and ends, gets a second start and, failing
# again, a failure that says so (not a window manager's "could not open the display"); a
# first start failing that way and a second one working gives a display.
check_xvfb_start() {
  local root="$1" work real out status failures=0
  real="$(command -v Xvfb)" || { echo "SKIP: Xvfb is not installed"; return 77; }
  command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; return 77; }
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/bin"
  # fake KIND: an Xvfb that reports display 60077 on its -displayfd (far above the numbers
  # Xvfb gives out, so never another test's display) and then, by KIND, sleeps ("deaf"),
  # ends ("ends"), or ends the first time and then is the real Xvfb ("once").
  fake() {
    cat >"$work/bin/Xvfb" <<EOT
#!/usr/bin/env bash
if [ "$1" = once ] && [ -e "$work/started" ]; then exec "$real" "\$@"; fi
touch "$work/started"
echo "planted Xvfb: display 60077 reported" >&2
echo 60077 >&9
[ "$1" = deaf ] || exit 1
exec sleep 600
EOT
    chmod +x "$work/bin/Xvfb"
    rm -f "$work/started"
  }
  # lost_display: the real Xvfb, its process number written down, and an openbox that, the
  # first time, ends that Xvfb and then ends as openbox does on a display it cannot open.
  lost_display() {
    cat >"$work/bin/Xvfb" <<EOT
#!/usr/bin/env bash
echo \$\$ >"$work/xvfb.pid"
exec "$real" "\$@"
EOT
    cat >"$work/bin/openbox" <<EOT
#!/usr/bin/env bash
if [ -e "$work/lost" ]; then exec "$(command -v openbox)" "\$@"; fi
touch "$work/lost"
pid=\$(cat "$work/xvfb.pid")
kill \$pid
while kill -0 \$pid 2>/dev/null; do sleep 0.05; done
echo "Openbox-Message: Failed to open the display from the DISPLAY environment variable." >&2
exit 1
EOT
    chmod +x "$work/bin/Xvfb" "$work/bin/openbox"
  }
  # start KIND: kv_start_xvfb with that fake first on the PATH; its output in $out.
  start() {
    if [ "$1" = lost ]; then lost_display; else fake "$1"; fi
    status=0
    out="$(PATH="$work/bin:$PATH" KV_SLOW=1 KOVIRA_ROOT="$root" timeout 120 bash -c '
      source "$KOVIRA_ROOT/scripts/lib/common.sh"; source "$KOVIRA_ROOT/scripts/lib/wine.sh"
      kv_start_xvfb; echo "display $DISPLAY answers: $(xprop -root _NET_SUPPORTING_WM_CHECK)"; kv_stop_xvfb' 2>&1)" ||
      status=$?
  }
  want() {
    if [ "$status" != "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
      printf 'an Xvfb that %s: exit status %s, wanted %s saying "%s"; it said:\n%s\n' "$3" "$status" "$1" "$2" \
        "$(sed 's/^/    /' <<<"$out")" >&2
      failures=$((failures + 1))
    fi
  }
  start deaf
  want 1 "Xvfb reported the display :60077, but no client could open it within 10 s" "reports a display nobody can open"
  want 1 "FAILED at step \"xvfb\"" "reports a display nobody can open (the step named)"
  want 1 "Xvfb said: planted Xvfb: display 60077 reported" "reports a display nobody can open (its own words)"
  start ends
  want 1 "Xvfb reported the display :60077 and ended, twice" "reports a display and ends"
  start once
  want 0 "Xvfb reported the display :60077 and ended (try 1)" "fails its first start"
  want 0 "window id #" "fails its first start (then a display with its window manager)"
  rm -f "$work/bin/openbox"
  start lost
  want 0 "stopped answering as openbox started (openbox said: Openbox-Message: Failed to open the display" \
    "ends as openbox starts"
  want 0 "window id #" "ends as openbox starts (then a new display with its window manager)"
  [ $failures = 0 ] || return 1
  echo "kv_start_xvfb: a display nobody can open, an Xvfb that ended, or a display lost as openbox started, named" \
    "(twice: a failure); a second display used"
}

# The emulated route's preload library (tools/wine32_route) gives each thread of a 32-bit
# process its own %gs selector; the check program's threads reload %gs and take a signal
# after later threads started, and must find their own thread data. Run without the library
# as well, to say whether this qemu still shows the fault the library mends.
check_qemu_thread_data() {
  local root="$1" work status
  if ! command -v qemu-i386 >/dev/null || [ ! -e /lib/i386-linux-gnu/libc.so.6 ]; then
    echo "SKIP: no qemu-i386 or no 32-bit C library here"
    return 77
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  bash "$root/tools/wine32_route/make_preload.sh" "$work/kvqemufix.so"
  gcc -m32 -O1 -fno-stack-protector -nostdlib -nostartfiles -Wall -Wextra -Werror -o "$work/check" \
    "$root/tools/wine32_route/check_thread_data.c" /lib/i386-linux-gnu/libc.so.6 -Wl,-dynamic-linker,/lib/ld-linux.so.2
  status=0
  qemu-i386 "$work/check" >"$work/bare.txt" 2>&1 || status=$?
  if [ $status = 0 ]; then
    echo "this qemu-i386 keeps each thread's data by itself"
  else
    echo "without the preload library, this qemu-i386 gives threads another thread's data:"
    grep "ANOTHER" "$work/bare.txt" || cat "$work/bare.txt"
  fi
  status=0
  qemu-i386 -E LD_PRELOAD="$work/kvqemufix.so" "$work/check" >"$work/mended.txt" 2>&1 || status=$?
  cat "$work/mended.txt"
  [ $status = 0 ] || { echo "with the preload library a thread still found another thread's data (exit $status)" >&2; return 1; }
  echo "with the preload library every thread keeps its own data"
}

# The house layout is .clang-format's (clang-format 14, Debian 12's): a file that drifts
# from it is named, with the first lines that would change.
check_format() {
  local root="$1" formatter count report drifted f
  formatter="$(command -v clang-format-14 || command -v clang-format)" ||
    { echo "clang-format is not installed (scripts/setup.sh installs it)" >&2; return 1; }
  count="$(git -C "$root" ls-files -- '*.c' '*.cpp' '*.h' | wc -l)"
  [ "$count" -gt 0 ] || { echo "no C or C++ file found under $root" >&2; return 1; }
  # Batches of files a process (one at a time: their reports must not interleave); each
  # drifting line is reported as FILE:LINE:...
  report="$(cd "$root" && git ls-files -z -- '*.c' '*.cpp' '*.h' |
    xargs -0 -n 100 "$formatter" --style=file --dry-run --Werror 2>&1 || true)"
  drifted="$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)"
  if [ -n "$drifted" ]; then
    echo "$(wc -l <<<"$drifted") of $count files drift from .clang-format (clang-format -i FILE mends one):" >&2
    while IFS= read -r f; do
      echo "  $f" >&2
      "$formatter" --style=file "$root/$f" | diff "$root/$f" - | sed -n '1,6s/^/    /p' >&2 || true
    done <<<"$drifted"
    return 1
  fi
  if grep -q "error:" <<<"$report"; then
    echo "clang-format failed: $(grep -m3 "error:" <<<"$report")" >&2
    return 1
  fi
  echo "$count C and C++ files laid out as .clang-format says ($("$formatter" --version | sed 's/.*version //'))"
}

# On a fresh machine Wine comes with scripts/setup.sh, so test.sh and run.sh must choose
# the route only after it: a copy of the scripts whose setup.sh "installs" a stand-in 32-bit
# loader (KV_WINE32_LOADER), absent at the start, and whose build.sh reports the route it is
# given and stops the run.
check_route_after_setup() {
  local root="$1" work script seen
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  for script in test.sh run.sh; do
    rm -rf "$work/root" "$work/loader"
    mkdir -p "$work/root"
    cp -r "$root/scripts" "$work/root/scripts"
    cat >"$work/root/scripts/setup.sh" <<EOT
#!/usr/bin/env bash
mkdir -p "$work/loader"
printf '#!/bin/sh\necho wine-8.0\n' >"$work/loader/wine"
chmod +x "$work/loader/wine"
EOT
    cat >"$work/root/scripts/build.sh" <<EOT
#!/usr/bin/env bash
source "$work/root/scripts/lib/common.sh"
echo "given=\${KV_WINE32_ROUTE:-unset} chosen=\$(kv_wine32_route)" >"$work/route"
exit 3
EOT
    rm -f "$work/route"
    env -u KV_WINE32_ROUTE -u KV_KERNEL_RUNS_32BIT -u KOVIRA_RUN_NO_BUILD KV_WINE32_LOADER="$work/loader/wine" \
      KOVIRA_BUILD="$work/build" bash "$work/root/scripts/$script" </dev/null >"$work/log" 2>&1 || true
    [ -f "$work/route" ] || { echo "$script never reached its build:" >&2; cat "$work/log" >&2; return 1; }
    seen="$(cat "$work/route")"
    if [ "$seen" != "given=native chosen=native" ]; then
      echo "$script, Wine installed by its own set-up on a machine that runs 32-bit code: $seen (want native)" >&2
      cat "$work/log" >&2
      return 1
    fi
    echo "$script: the route is chosen after the set-up that installs Wine ($seen)"
  done
}

# scripts/test.sh on a copy of the scripts whose set-up, build and Wine session do nothing,
# over a made-up test tree of two tests: one of every set, one labelled "extended", which
# the short set leaves out. A run selects by the set and the arguments as the real one does.
check_test_selection() {
  local root="$1" work build tree status failures=0
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/root"
  cp -r "$root/scripts" "$work/root/scripts"
  printf '#!/usr/bin/env bash\n' >"$work/root/scripts/setup.sh"
  printf '#!/usr/bin/env bash\n' >"$work/root/scripts/build.sh"
  printf 'source "%s/root/scripts/lib/common.sh"\nkv_start_wine_session() { :; }\nkv_stop_wine_session() { :; }\n' \
    "$work" >"$work/root/scripts/lib/wine.sh"
  printf 'kv_start_reaper() { :; }\n' >"$work/root/scripts/lib/reaper.sh"
  build="$work/build"
  for tree in native windows windows64 sanitize tsan fuzz/fuzz; do
    mkdir -p "$build/$tree" && : >"$build/$tree/CTestTestfile.cmake"
  done
  cat >"$build/native/CTestTestfile.cmake" <<EOT
add_test(kept "sh" "-c" "echo >'$work/ran.kept'")
set_tests_properties(kept PROPERTIES LABELS "native" TIMEOUT 60)
add_test(left_out "sh" "-c" "echo >'$work/ran.left_out'")
set_tests_properties(left_out PROPERTIES LABELS "e2e;extended" TIMEOUT 60 FIXTURES_REQUIRED made)
add_test(setup "sh" "-c" "echo >'$work/ran.setup'")
set_tests_properties(setup PROPERTIES LABELS "build" TIMEOUT 60 FIXTURES_SETUP made)
EOT
  # expect SET WANT-STATUS WANT-RAN WANT-IN-LOG ARGS...: test.sh with KOVIRA_TEST_SET=SET
  # and ARGS exits 0 (WANT-STATUS ok) or not (fails), runs exactly the tests WANT-RAN names
  # (blank-separated) and logs WANT-IN-LOG.
  expect() {
    local set="$1" want_status="$2" want_ran="$3" want_log="$4" ran got
    shift 4
    rm -f "$work"/ran.*
    status=0
    env KV_WINE32_ROUTE=none KOVIRA_TEST_SET="$set" KOVIRA_BUILD="$build" \
      bash "$work/root/scripts/test.sh" "$@" </dev/null >"$work/log" 2>&1 || status=$?
    ran="$(ls "$work" | sed -n 's/^ran\.//p' | tr '\n' ' ')"
    got="$([ $status = 0 ] && echo ok || echo fails)"
    if [ "$got" != "$want_status" ] || [ "${ran% }" != "$want_ran" ] || ! grep -qF -- "$want_log" "$work/log"; then
      echo "test.sh $* with the $set set: $got (exit $status), ran '${ran% }', wanted $want_status, ran '$want_ran'," \
        "the log saying '$want_log'; it said:" >&2
      sed 's/^/    /' "$work/log" >&2
      failures=$((failures + 1))
    fi
  }
  expect short ok "kept setup" "left out: left_out"
  # What a left-out test needs set up runs for the others, and is not named as left out.
  if grep -qF "left out: setup" "$work/log"; then
    echo "test.sh's short set names as left out the set-up test it runs:" >&2
    sed 's/^/    /' "$work/log" >&2
    failures=$((failures + 1))
  fi
  expect short ok "left_out setup" "tests selected: 2" -R '^left_out$'
  expect short ok "left_out setup" "tests selected: 2" --tests-regex left_ -L e2e
  expect full ok "kept left_out setup" "tests selected: 3"
  expect short fails "" "no test selected by the arguments '-R ^nothing$'" -R '^nothing$'
  expect full fails "" "no test selected by the arguments '-L nolabel'" -L nolabel
  expect short fails "" "of the tests the short set leaves out, 1 match" -L e2e
  [ $failures = 0 ] || return 1
  echo "test.sh: a test named with -R runs whatever the set leaves out; a run that selects none fails"
}

# run.sh and test.sh configure each build tree they share alike (the same cmake
# arguments), so that neither rebuilds what the other built: an option that reaches the
# compile lines (warnings as errors) would otherwise rebuild the tree whole. Both run on a
# copy of the scripts whose set-up does nothing, with a cmake that writes down each
# configure and builds nothing, on machines of each kind: the kernel runs 32-bit code;
# it does not and qemu-i386 runs them; it does not and nothing runs them. run.sh stops
# where it would start the program (no program was built), test.sh where it lists the
# tests (a ctest that fails).
check_one_configuration() {
  local root="$1" work kind script tree failures=0
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/root/tools/wine32_route" "$work/bin" "$work/prefix"
  cp -r "$root/scripts" "$work/root/scripts"
  printf '#!/usr/bin/env bash\n' >"$work/root/scripts/setup.sh"
  printf '#!/usr/bin/env bash\n: >"$1"\n' >"$work/root/tools/wine32_route/make_preload.sh"
  : >"$work/root/tools/wine32_route/wine32_via_qemu.sh.in"
  cat >"$work/bin/cmake" <<EOT
#!/usr/bin/env bash
# Writes down a configure (-B TREE ...) under the tree's name; a build does nothing.
[ "\$1" = --build ] && exit 0
tree=""; args=()
while [ \$# -gt 0 ]; do
  if [ "\$1" = -B ]; then tree="\$2"; shift 2; else args+=("\$1"); shift; fi
done
printf '%s\n' "\${args[@]}" >"\$KV_CONFIGURES/\$(basename "\$tree")"
EOT
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/ctest"
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdpyinfo"
  printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/qemu-i386"
  # Wine's loaders and server as the scripts find them (KV_WINE32_LOADER's folder), so
  # that every kind of machine is tried whatever this one has installed.
  mkdir -p "$work/wine"
  printf '#!/bin/sh\necho wine-8.0\n' >"$work/wine/wine"
  cp "$work/wine/wine" "$work/wine/wine64" && cp "$work/wine/wine" "$work/wine/wineserver"
  chmod +x "$work/bin"/* "$work/wine"/*
  # The prefix run.sh finds ready, so that it goes on to the program.
  (source "$root/scripts/lib/wine.sh" && touch "$work/prefix/.kovira-ready" && kv_fonts_recipe >"$work/prefix/.kovira-fonts")
  for kind in native qemu none; do
    local differing=$failures machine=(KV_WINE32_LOADER="$work/wine/wine")
    case "$kind" in
      qemu) machine+=(KV_KERNEL_RUNS_32BIT=no) ;;
      none) machine=(KV_WINE32_LOADER=/nonexistent KV_KERNEL_RUNS_32BIT=no) ;;
    esac
    for script in run.sh test.sh; do
      mkdir -p "$work/$kind/$script"
      env -u KV_WINE32_ROUTE -u KOVIRA_RUN_NO_BUILD -u KOVIRA_WARNINGS_AS_ERRORS -u KOVIRA_BUILD_TYPE "${machine[@]}" \
        PATH="$work/bin:$PATH" KV_CONFIGURES="$work/$kind/$script" KOVIRA_BUILD="$work/build" \
        KOVIRA_WINEPREFIX="$work/prefix" DISPLAY=:99 \
        bash "$work/root/scripts/$script" </dev/null >"$work/$kind/$script.log" 2>&1 || true
    done
    [ -n "$(ls "$work/$kind/run.sh")" ] ||
      { echo "run.sh configured no tree on a machine of kind $kind; it said:" >&2; cat "$work/$kind/run.sh.log" >&2; return 1; }
    for tree in $(ls "$work/$kind/run.sh"); do
      if [ ! -f "$work/$kind/test.sh/$tree" ]; then
        echo "kind $kind: run.sh configures $tree, test.sh does not; test.sh said:" >&2
        sed 's/^/    /' "$work/$kind/test.sh.log" >&2
        failures=$((failures + 1))
      elif ! cmp -s "$work/$kind/run.sh/$tree" "$work/$kind/test.sh/$tree"; then
        echo "kind $kind: run.sh and test.sh configure $tree differently (run.sh <, test.sh >):" >&2
        { diff "$work/$kind/run.sh/$tree" "$work/$kind/test.sh/$tree" || true; } | sed -n 's/^[<>]/    &/p' >&2
        failures=$((failures + 1))
      fi
    done
    [ $failures = "$differing" ] || continue
    echo "machine of kind $kind: run.sh's trees ($(ls "$work/$kind/run.sh" | tr '\n' ' ' | sed 's/ $//')) configured as test.sh configures them"
  done
  [ $failures = 0 ]
}

case "${1:-}" in
  one-configuration) check_one_configuration "${2:?usage: test_scripts_check.sh one-configuration ROOT}" ;;
  test-selection) check_test_selection "${2:?usage: test_scripts_check.sh test-selection ROOT}" ;;
  route-after-setup) check_route_after_setup "${2:?usage: test_scripts_check.sh route-after-setup ROOT}" ;;
  format) check_format "${2:?usage: test_scripts_check.sh format ROOT}" ;;
  qemu-thread-data) check_qemu_thread_data "${2:?usage: test_scripts_check.sh qemu-thread-data ROOT}" ;;
  kvwine-prefix) check_kvwine_prefix "${2:?usage: test_scripts_check.sh kvwine-prefix ROOT}" ;;
  data-tree) check_data_tree "${2:?usage: test_scripts_check.sh data-tree ROOT}" ;;
  plain-configure) check_plain_configure "${2:?usage: test_scripts_check.sh plain-configure ROOT}" ;;
  waits) check_waits "${2:?usage: test_scripts_check.sh waits ROOT TREE}" "${3:?usage: test_scripts_check.sh waits ROOT TREE}" ;;
  helper-calls) check_helper_calls "${2:?usage: test_scripts_check.sh helper-calls ROOT}" ;;
  xvfb-start) check_xvfb_start "${2:?usage: test_scripts_check.sh xvfb-start ROOT}" ;;
  x-search) check_x_search "${2:?usage: test_scripts_check.sh x-search ROOT}" ;;
  probe-failures) check_probe_failures "${2:?usage: test_scripts_check.sh probe-failures ROOT}" ;;
  thread-mixups) check_thread_mixups "${2:?usage: test_scripts_check.sh thread-mixups ROOT}" ;;
  pipes) check_pipes "${2:?usage: test_scripts_check.sh pipes ROOT}" ;;
  timeouts) check_timeouts "${2:?usage: test_scripts_check.sh timeouts TREE}" ;;
  *) echo "usage: test_scripts_check.sh pipes ROOT | route-after-setup ROOT | test-selection ROOT | timeouts TREE | probe-failures ROOT | waits ROOT TREE | helper-calls ROOT | x-search ROOT | xvfb-start ROOT | thread-mixups ROOT | plain-configure ROOT | data-tree ROOT | kvwine-prefix ROOT | qemu-thread-data ROOT | format ROOT" >&2; exit 2 ;;
esac
