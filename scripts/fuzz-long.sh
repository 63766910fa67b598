#!/usr/bin/env bash
# The open-ended fuzz run: every target (or the ones named) for N seconds each
# from a random seed, as many at once as there are cores, with a line of
# figures per target at the end. Build the fuzz tree first (scripts/build.sh fuzz).
# A failing input lands in build/fuzz-artifacts/<target>/: mend the fault and
# add the input to fuzz/corpus/<target>/ with the fix.
# Usage: scripts/fuzz-long.sh [--seconds N] [TARGET...]   (default: 600 s, every target)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

seconds=600
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    -*) kv_die "fuzz-long" "unknown option $1" ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$KOVIRA_ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

logs="$(mktemp -d)"
failed=0
running=0
for target in "${targets[@]}"; do
  bash "$KOVIRA_ROOT/scripts/fuzz-smoke.sh" --seconds "$seconds" "$target" >"$logs/$target.log" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$(kv_jobs)" ]; then wait -n || failed=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || failed=1; running=$((running - 1)); done
cat "$logs"/*.log >&2
rm -rf "$logs"
exit $failed
