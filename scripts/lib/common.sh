# Shared helpers of the build and test scripts. Source, do not run.
KOVIRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
KOVIRA_BUILD="${KOVIRA_BUILD:-$KOVIRA_ROOT/build}"

kv_log() { printf '[kovira] %s\n' "$*" >&2; }

# kv_die STEP MESSAGE: stops with a message naming the step that failed.
kv_die() {
  local step="$1"; shift
  printf '[kovira] FAILED at step "%s": %s\n' "$step" "$*" >&2
  exit 1
}

# KOVIRA_JOBS caps the job count on a shared machine.
kv_jobs() { echo "${KOVIRA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# Which Windows build Wine runs here: "32" where the kernel runs 32-bit code,
# else "64" (the same sources built for x86-64; the shipped program stays 32-bit).
kv_wine_bits() {
  if [ -n "${KV_WINE_BITS:-}" ]; then echo "$KV_WINE_BITS"; return; fi
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo 32; else echo 64; fi
}

# The build tree whose programs run under Wine on this machine.
kv_wine_tree() {
  if [ "$(kv_wine_bits)" = 32 ]; then echo "$KOVIRA_BUILD/windows"; else echo "$KOVIRA_BUILD/windows64"; fi
}
