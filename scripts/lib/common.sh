# Shared helpers of the build and test scripts. Source, do not run.
KOVIRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
KOVIRA_BUILD="${KOVIRA_BUILD:-$KOVIRA_ROOT/build}"
# The glyph lister, built with the program, within an install (and the Windows tree's bin).
KV_GLYPH_LISTER="Kuvo/kuvoyel/execs/Mirlan/MirlanYrlKovira1.exe"

kv_log() { printf '[kovira] %s\n' "$*" >&2; }

# kv_die STEP MESSAGE: stops with a message naming the step that failed.
kv_die() {
  local step="$1"; shift
  printf '[kovira] FAILED at step "%s": %s\n' "$step" "$*" >&2
  exit 1
}

# kv_slow: how many times longer than on a quiet machine a wait of the tests may last
# (KV_SLOW, a whole number; unset: 2 plus the one-minute load average per core, so that a
# machine loaded to twice its cores waits four times as long). Kept for the shell's life.
kv_slow() {
  if ! [[ "${KV_SLOW:-}" =~ ^[1-9][0-9]*$ ]]; then
    local load cores
    read -r load _ </proc/loadavg 2>/dev/null || load=0
    cores=$(nproc 2>/dev/null || echo 1)
    KV_SLOW=$((2 + ${load%%.*} / cores))
  fi
  echo "$KV_SLOW"
}
# kv_secs N: N seconds of a quiet machine, scaled by kv_slow.
kv_secs() { echo $(($1 * $(kv_slow))); }

# kv_end_job PID [SIGNAL]: signals PID (TERM unless given) only while it is a job of
# this shell still running. The number of a job that has ended is free again, and a busy
# machine goes round its process numbers in minutes (32768 of them here): a signal sent
# to it then hits whatever process has it now, another test's X server say.
kv_end_job() {
  local job
  for job in $(jobs -pr); do
    if [ "$job" = "$1" ]; then
      kill "-${2:-TERM}" "$1" 2>/dev/null || true
      return 0
    fi
  done
}

# KOVIRA_JOBS caps the job count on a shared machine.
kv_jobs() { echo "${KOVIRA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# kv_test_set: what scripts/test.sh runs: "full", or "short" on a machine of 2 cores or
# fewer (as nproc counts them, so `taskset -c 0,1` makes one), where the full run does not
# fit CI's time. Both build every tree (the sanitizer, thread-sanitizer and fuzz trees
# too); the short set leaves out the tests labelled "extended": the benchmarks, the long
# stress runs and, in the 32-bit tree, the scenarios that the release zip's program runs as
# well. KOVIRA_TEST_SET=full|short chooses either anywhere.
kv_test_set() {
  case "${KOVIRA_TEST_SET:-}" in
    full | short) echo "$KOVIRA_TEST_SET"; return ;;
    "") ;;
    *) kv_die "test" "KOVIRA_TEST_SET is '$KOVIRA_TEST_SET'; it takes full or short" ;;
  esac
  if [ "$(nproc 2>/dev/null || echo 1)" -le 2 ]; then echo short; else echo full; fi
}

# kv_names_tests ARG...: whether these ctest arguments pick tests by name or number (-R,
# -I): such tests run whatever the set leaves out.
kv_names_tests() {
  local arg
  for arg in "$@"; do
    case "$arg" in
      -R | -R?* | --tests-regex | --tests-regex=* | -I | -I?* | --tests-information | --tests-information=*) return 0 ;;
    esac
  done
  return 1
}

# How Wine runs 32-bit programs here (KV_WINE32_ROUTE overrides, e.g. "none" to compare):
#   native  the kernel runs 32-bit code: Wine's 32-bit loader runs as it is;
#   qemu    the kernel runs no 32-bit code, but qemu's user-mode emulator runs Wine's
#           32-bit loader (the loader folder of scripts/build.sh wine32-route, a WoW64 prefix);
#   none    32-bit programs do not run here: only the x86-64 twin does.
# KV_KERNEL_RUNS_32BIT=no makes a machine whose kernel runs 32-bit code choose as one
# whose kernel does not (the emulated runs, and run.sh's choice, tried where both work).
# The answer holds only once scripts/setup.sh has installed Wine: ask after it.
# (KV_WINE32_LOADER stands for Wine's 32-bit loader in the scripts' own checks.)
kv_wine32_route() {
  if [ -n "${KV_WINE32_ROUTE:-}" ]; then echo "$KV_WINE32_ROUTE"; return; fi
  local loader="${KV_WINE32_LOADER:-/usr/lib/wine/wine}"
  if [ "${KV_KERNEL_RUNS_32BIT:-}" != no ] && "$loader" --version >/dev/null 2>&1; then
    echo native
  elif command -v qemu-i386 >/dev/null 2>&1 && qemu-i386 "$loader" --version >/dev/null 2>&1; then
    echo qemu
  else
    echo none
  fi
}

# Which Windows build the Wine tests run here: "32" where the kernel runs 32-bit code,
# else "64" (the same sources built for x86-64; the shipped program stays 32-bit, and
# where qemu runs it, selected tests run it too: kv_wine32_route).
kv_wine_bits() {
  if [ -n "${KV_WINE_BITS:-}" ]; then echo "$KV_WINE_BITS"; return; fi
  if [ "$(kv_wine32_route)" = native ]; then echo 32; else echo 64; fi
}

# The build tree whose programs run under Wine on this machine.
kv_wine_tree() {
  if [ "$(kv_wine_bits)" = 32 ]; then echo "$KOVIRA_BUILD/windows"; else echo "$KOVIRA_BUILD/windows64"; fi
}

# kv_set_dpi DPI: Wine's screen resolution (dots per inch) for the programs of $WINEPREFIX
# started from now on (through $KV_WINE); each reads it once, as it starts.
kv_set_dpi() {
  local dpi_hex
  dpi_hex=$(printf '0x%x' "$1")
  "$KV_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi_hex" /f >/dev/null 2>&1 &&
    "$KV_WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
      /t REG_DWORD /d "$dpi_hex" /f >/dev/null 2>&1
}

# The loader folder through which Wine runs 32-bit programs under qemu (scripts/build.sh).
kv_wine32_route_dir() { echo "$KOVIRA_BUILD/wine32-route"; }

# kv_thread_mixups LABEL PID...: for each of the PIDs that qemu-i386 runs, the threads
# blocked reading one pipe 16 bytes at a time, two or more to a pipe, a line each
# ("QEMU-THREADS [LABEL] ..."). Each Wine thread waits for its wake-ups on a pipe of its
# own, 16 bytes a wake-up; two threads on one pipe means the emulator ran a thread with
# another thread's data (docs/emulated-route.md): a wake-up sent to the one never reaches the other,
# which then waits for ever. A 32-bit Wine process run natively never shows it.
# (KV_PROC_ROOT and KV_QEMU stand for /proc and qemu-i386 in the scripts' own checks.)
kv_thread_mixups() {
  local label="$1" pid qemu task nr fd size name proc="${KV_PROC_ROOT:-/proc}"
  shift
  qemu="${KV_QEMU:-$(command -v qemu-i386 2>/dev/null)}" || return 0
  for pid in "$@"; do
    [ "$(readlink "$proc/$pid/exe" 2>/dev/null)" = "$qemu" ] || continue
    local -A waiters=()
    for task in "$proc/$pid"/task/*; do
      read -r nr fd _ size _ <"$task/syscall" 2>/dev/null || continue
      [ "$nr" = 0 ] && [ "$size" = 0x10 ] || continue
      waiters[$((fd))]+=" ${task##*/}"
    done
    for fd in "${!waiters[@]}"; do
      set -- ${waiters[$fd]}
      [ $# -ge 2 ] || continue
      [[ "$(readlink "$proc/$pid/fd/$fd" 2>/dev/null)" == pipe:* ]] || continue
      name="$(tr '\0' ' ' <"$proc/$pid/cmdline" 2>/dev/null | sed 's/.*[\\/]//; s/ *$//')"
      echo "QEMU-THREADS [$label]: in the emulated $name (pid $pid) threads $* all wait for a wake-up on pipe $fd, one thread's own: qemu-i386 ran a thread with another's data (docs/emulated-route.md)"
    done
    unset waiters
  done
}
