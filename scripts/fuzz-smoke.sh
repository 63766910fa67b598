#!/usr/bin/env bash
# Runs each fuzz target for a bounded time from its seed corpus (fuzz/corpus/<target>)
# and fails when one finds a crash, a leak or a failed check. New inputs go to a
# scratch folder, never into the committed corpus; a crashing input is kept in
# $KOVIRA_BUILD/fuzz-artifacts/<target>/ to be added to the corpus with its fix.
# Usage: scripts/fuzz-smoke.sh [--bin DIR] [--seconds N] [TARGET...]   (default: every target)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bin="$KOVIRA_BUILD/fuzz/bin"
seconds=10
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    -*) kv_die "fuzz-smoke" "unknown option $1" ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$KOVIRA_ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# A small quarantine and no fill of new blocks: the targets that load forms
# allocate much, and a short run does four times the executions so. Use-after-
# free within the quarantine's reach and every other check stay.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0}"

status=0
for target in "${targets[@]}"; do
  program="$bin/fuzz_$target"
  seeds="$KOVIRA_ROOT/fuzz/corpus/$target"
  [ -x "$program" ] || kv_die "fuzz-smoke: $target" "no program $program (build the fuzz tree first)"
  [ -d "$seeds" ] || kv_die "fuzz-smoke: $target" "no seed corpus $seeds"
  scratch="$(mktemp -d)"
  artifacts="$KOVIRA_BUILD/fuzz-artifacts/$target"
  mkdir -p "$artifacts"
  # Every seed first (regression inputs included), then mutations until time is up.
  if "$program" -runs=0 -artifact_prefix="$artifacts/" "$seeds" >"$scratch/seeds.log" 2>&1 &&
     "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$scratch" "$seeds" >"$scratch/run.log" 2>&1; then
    kv_log "fuzz-smoke: $target ok: $(grep -E '^stat::number_of_executed_units' "$scratch/run.log" | awk '{print $2}') runs in ${seconds} s, $(grep -oE 'cov: [0-9]+' "$scratch/run.log" | tail -1)"
  else
    status=1
    kv_log "fuzz-smoke: $target FAILED"
    tail -40 "$scratch"/*.log >&2
  fi
  rm -rf "$scratch"
done
exit $status
