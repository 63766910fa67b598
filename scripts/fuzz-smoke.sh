#!/usr/bin/env bash
# Runs fuzz targets from their seed corpora (fuzz/corpus/<target>) and fails when
# one finds a crash, a leak or a failed check.
#
#   --runs N [--seed S]   the smoke that ctest runs: every seed, then N mutations
#                         from a fixed seed (default 1), with address-space
#                         randomisation, corpus reloading and comparison
#                         tracing off, so one commit gives the same executions,
#                         and the same result, every time;
#   --seconds N           an open-ended run with a random seed (scripts/fuzz-long.sh).
#
# New inputs go to a scratch folder, never into the committed corpus; a failing
# input is kept in $KOVIRA_BUILD/fuzz-artifacts/<target>/ and its path is
# printed, to be added to the corpus with its fix.
# Usage: scripts/fuzz-smoke.sh [--bin DIR] (--runs N [--seed S] | --seconds N) [TARGET...]
#        (default: --runs 2000, every target)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

bin="$KOVIRA_BUILD/fuzz/bin"
runs=""
seed=1
seconds=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    -*) kv_die "fuzz-smoke" "unknown option $1" ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ -z "$runs$seconds" ]; then runs=2000; fi
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$KOVIRA_ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# A small quarantine and no fill of new blocks: the targets that load forms
# allocate much, and a short run does four times the executions so. Use-after-
# free within the quarantine's reach and every other check stay.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0}"

common=(-timeout=30 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1)
launcher=()
if [ -n "$runs" ]; then
  # Comparison tracing feeds the mutator with operand values that differ from
  # run to run (addresses, timing), and a corpus reload depends on the clock;
  # both are off here and stay on in the open-ended run.
  common+=(-runs="$runs" -seed="$seed" -reload=0 -use_cmp=0)
  # Some containers refuse to switch address randomisation off; the run may
  # then differ where a hash table is keyed by address.
  if setarch "$(uname -m)" -R true 2>/dev/null; then launcher=(setarch "$(uname -m)" -R); fi
  mode="$runs runs from seed $seed"
else
  common+=(-max_total_time="$seconds")
  mode="${seconds} s"
fi

# report_failure TARGET SCRATCH ARTIFACTS: the logs of the failing run and the input.
report_failure() {
  local target="$1" scratch="$2" artifacts="$3" log
  for log in "$scratch"/seeds.log "$scratch"/run.log; do
    [ -s "$log" ] || continue
    printf '%s\n' "---- $target: last lines of $(basename "$log")" >&2
    tail -n 40 "$log" >&2
  done
  local inputs
  inputs="$(grep -hoE "Test unit written to [^ ]+" "$scratch"/*.log 2>/dev/null | sed 's/^Test unit written to //' || true)"
  if [ -n "$inputs" ]; then
    printf '%s\n' "---- $target: failing input: $inputs" >&2
  else
    printf '%s\n' "---- $target: no input was written; see $artifacts" >&2
  fi
}

status=0
for target in "${targets[@]}"; do
  program="$bin/fuzz_$target"
  seeds="$KOVIRA_ROOT/fuzz/corpus/$target"
  [ -x "$program" ] || kv_die "fuzz-smoke: $target" "no program $program (build the fuzz tree first)"
  [ -d "$seeds" ] || kv_die "fuzz-smoke: $target" "no seed corpus $seeds"
  scratch="$(mktemp -d)"   # the logs; new inputs go to its folder "new"
  mkdir "$scratch/new"
  artifacts="$KOVIRA_BUILD/fuzz-artifacts/$target"
  mkdir -p "$artifacts"
  # Every seed first (regression inputs included), then the mutations.
  if "${launcher[@]}" "$program" -runs=0 -artifact_prefix="$artifacts/" "$seeds" >"$scratch/seeds.log" 2>&1 &&
     "${launcher[@]}" "$program" "${common[@]}" -artifact_prefix="$artifacts/" "$scratch/new" "$seeds" \
       >"$scratch/run.log" 2>&1; then
    kv_log "fuzz-smoke: $target ok ($mode): $(grep -E '^stat::number_of_executed_units' "$scratch/run.log" | awk '{print $2}') executions, $(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$scratch/run.log" | tail -1), $(ls "$scratch/new" | wc -l) new inputs"
  else
    status=1
    kv_log "fuzz-smoke: $target FAILED ($mode)"
    report_failure "$target" "$scratch" "$artifacts"
  fi
  rm -rf "$scratch"
done
exit $status
