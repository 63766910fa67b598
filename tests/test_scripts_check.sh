#!/usr/bin/env bash
# Checks of the test and build scripts themselves.
#   test_scripts_check.sh pipes ROOT      no shell script under ROOT's scripts/, tests/,
#                                         bench/ or .ci/ pipes into a reader that stops early
#   test_scripts_check.sh timeouts TREE   every test of the ctest tree TREE has its own TIMEOUT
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

case "${1:-}" in
  pipes) check_pipes "${2:?usage: test_scripts_check.sh pipes ROOT}" ;;
  timeouts) check_timeouts "${2:?usage: test_scripts_check.sh timeouts TREE}" ;;
  *) echo "usage: test_scripts_check.sh pipes ROOT | timeouts TREE" >&2; exit 2 ;;
esac
