#!/usr/bin/env bash
# The release zip of scripts/package.sh.
#   package_zip.sh            makes the zip and checks what it holds;
#   package_zip.sh run NAME   runs the scenario NAME with the program unpacked from that
#                             zip, in a fresh unpacked copy and a session of its own.
# The zip's own 32-bit Kovira++.exe runs wherever Wine runs 32-bit programs, natively or
# through qemu-i386 (scripts/lib/common.sh, kv_wine32_route). Where it runs neither way,
# the start-up and typing scenarios run the x86-64 twin's Kovira++.exe with the zip's data
# tree, and the others are skipped (the twin runs them as e2e.NAME); the output says which.
# Needs KOVIRA_BUILD (the folder of the build trees), KV_BIN (the bin folder of the
# tree whose probe and test target Wine runs here) and the session of scripts/test.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
: "${KOVIRA_BUILD:?KOVIRA_BUILD (the folder of the build trees) is not set}"
: "${KV_BIN:?KV_BIN (the Windows bin folder) is not set}"
work="${KV_PACKAGE_WORK:-$KV_BIN/../package-test}"
source "$root/scripts/lib/common.sh"

fail() { echo "FAIL [package_zip]: $*" >&2; exit 1; }
step() { echo "-- $*" >&2; }

lister="Kuvo/kuvoyel/execs/Mirlan/MirlanYrlKovira1.exe"
program="Kovira++.exe"
# The DLLs a shipped program may import: Windows system DLLs only (the C and C++
# run-times are linked in statically; msvcrt.dll comes with every Windows; the imaging
# component, windowscodecs.dll, that decodes the pictures, with every Windows since Vista).
allowed_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll usp10.dll uxtheme.dll version.dll windowscodecs.dll
  winmm.dll wtsapi32.dll"

unpack() {
  rm -rf "$1"
  mkdir -p "$1"
  unzip -q "$zip_path" -d "$1" || fail "unzip into $1 failed"
}
# run_scenario NAME: a fresh unpacked copy of the zip, the scenario run in it with a
# session of its own. The scenarios' helpers (probe, test target, stand-in word
# processor) come from KV_BIN; the probe's questions asked inside the program, from the
# program's own build (KV_PROGRAM_BIN).
run_scenario() {
  local name="$1" dir="$work/run-$1" zip_path route
  zip_path="$(compgen -G "$work/dist/Kovira-*.zip" | sed -n 1p || true)"
  [ -f "$zip_path" ] || fail "no zip in $work/dist (package.zip makes it)"
  route="$(kv_wine32_route)"
  unpack "$dir"
  local program_bin="$KOVIRA_BUILD/windows/bin"
  if [ "$route" = none ]; then
    case "$name" in
      startup|global_hotkey) ;;
      *)
        echo "SKIP [package_zip $name]: Wine runs no 32-bit program here (no qemu-i386); the x86-64 twin runs this scenario as e2e.$name"
        exit 77 ;;
    esac
    program_bin="$KOVIRA_BUILD/windows64/bin"
    [ -f "$program_bin/$program" ] || fail "no x86-64 twin at $program_bin/$program"
    cp "$program_bin/$program" "$dir/$program"
    cp "$program_bin/$lister" "$dir/$lister"
    echo "Wine runs no 32-bit program here: the scenario runs the x86-64 twin's $program" \
      "($program_bin) with the zip's data tree; the zip's 32-bit $program was checked but not run."
  elif [ "$route" = qemu ]; then
    echo "The scenario runs the zip's own 32-bit $program, unpacked, through qemu-i386."
    # Keys typed right after a PrtScr switch once left Wine with no foreground window (the
    # keys went nowhere): in three of five runs of the hotkey scenarios with the x86-64
    # helpers (test target, probe) beside the emulated program, and in none of six with
    # the helpers of the program's own build, emulated as well: so those.
    KV_BIN="$program_bin"
    # The main window took over 30 s to show with two emulated scenarios side by side on
    # a busy machine (3 s alone on a quiet one): the waits for windows, texts, notes and
    # the focus are four times as long as the machine's load alone asks (KV_SLOW).
    KV_SLOW=$(( $(kv_slow) * ${KV_DEADLINE_FACTOR:-4} ))
    export KV_SLOW
  else
    echo "The scenario runs the zip's own 32-bit $program, unpacked."
  fi
  [ -f "$program_bin/kvprobe.exe" ] || fail "no probe of the program's build at $program_bin (scripts/build.sh windows)"
  step "scenario $name in $dir"
  local output="$work/output-$name.txt"
  if run_in "$dir" "$name" "$program_bin" "$output"; then
    echo "PASS [package_zip $name]: $(basename "$zip_path")"
    return
  fi
  # Emulated, a thread of the program can run with another thread's data (qemu-i386's
  # fault, docs/emulated-route.md): the program then waits for ever, or its hook is passed over. A
  # failure of a program found in that state says nothing of the program, so the
  # scenario runs once more, from a fresh copy; any other failure stands.
  [ "$route" = qemu ] && grep -q '^QEMU-THREADS' "$output" || fail "scenario $name failed with the unpacked program"
  echo "RETRY [package_zip $name]: the emulated program ran with two threads on one thread's wake-up pipe" \
    "(qemu-i386's fault, docs/emulated-route.md); the scenario runs once more from a fresh copy"
  rm -rf "$work/artifacts-$name.first" && mv "$work/artifacts-$name" "$work/artifacts-$name.first" 2>/dev/null || true
  unpack "$dir"
  run_in "$dir" "$name" "$program_bin" "$output" || fail "scenario $name failed with the unpacked program, twice"
  echo "PASS [package_zip $name]: $(basename "$zip_path") (at the second run)"
}

# run_in DIR NAME PROGRAM_BIN OUTPUT: the scenario NAME with the program unpacked in DIR;
# its output goes to OUTPUT as well.
run_in() {
  KV_BIN="$KV_BIN" KV_INSTALL_DIR="$1" KV_ARTIFACTS="$work/artifacts-$2" KV_PROGRAM_BIN="$3" KV_OWN_SESSION=1 \
    bash "$here/scenarios/$2.sh" 2>&1 | tee "$4"
}

if [ "${1:-}" = run ]; then
  run_scenario "${2:?run needs a scenario name}"
  exit 0
fi

rm -rf "$work"/dist "$work"/unpacked "$work"/run-* "$work"/artifacts-*
mkdir -p "$work"

step "make the zip"
zip_path="$(KOVIRA_BUILD="$KOVIRA_BUILD" bash "$root/scripts/package.sh" --no-build --out "$work/dist" | tail -1)"
[ -f "$zip_path" ] || fail "package.sh made no zip"
version="$(sed -n 's/^#define KOVIRA_RC_VERSION_STRING "\(.*\)"$/\1/p' "$KOVIRA_BUILD/windows/generated/kovira/version.h.rc")"
[ "$(basename "$zip_path")" = "Kovira-$version.zip" ] || fail "zip named $(basename "$zip_path"), expected Kovira-$version.zip"
unzip -tq "$zip_path" >/dev/null || fail "the zip does not test clean"

step "its entries: Kovira++.exe, License.txt, ReadMe.txt and the data tree with the glyph lister"
expected="$(
  {
    printf '%s\n' Kovira++.exe License.txt ReadMe.txt "$lister"
    (cd "$root/data" && find Kuvo -type f)
  } | LC_ALL=C sort
)"
got="$(unzip -Z1 "$zip_path" | LC_ALL=C sort)"
[ "$got" = "$expected" ] || fail "entries differ from the expected list: $(diff <(echo "$expected") <(echo "$got") | sed -n 1,20p)"

unpacked="$work/unpacked"
unpack "$unpacked"

step "the data tree is byte for byte data/Kuvo"
src_files="$(cd "$root/data" && find Kuvo -type f | LC_ALL=C sort)"
zip_files="$(cd "$unpacked" && find Kuvo -type f ! -path "$lister" | LC_ALL=C sort)"
[ "$src_files" = "$zip_files" ] || fail "the zip's data tree has other files: $(diff <(echo "$src_files") <(echo "$zip_files") | sed -n 1,20p)"
while IFS= read -r f; do
  cmp "$root/data/$f" "$unpacked/$f" >&2 || fail "$f differs from data/$f"
done <<<"$src_files"
echo "Data tree: $(wc -l <<<"$src_files") files, byte for byte data/Kuvo"
cmp -s "$root/data/Kuvo/License/License.txt" "$unpacked/License.txt" || fail "License.txt is not the data tree's licence"
lines="$(wc -l <"$unpacked/ReadMe.txt")"
if [ "$lines" -lt 5 ] || [ "$(grep -c $'\r$' "$unpacked/ReadMe.txt")" != "$lines" ]; then
  fail "ReadMe.txt is not plain text with CR LF"
fi
grep -q "Kovira++ $version" "$unpacked/ReadMe.txt" || fail "ReadMe.txt does not name version $version"
grep -q "Ctrl+Alt+K" "$unpacked/ReadMe.txt" || fail "ReadMe.txt does not say how to switch typing on (the global hotkey)"

step "Kovira++.exe and the glyph lister are 32-bit Windows programs importing system DLLs only"
for exe in Kovira++.exe "$lister"; do
  header="$(i686-w64-mingw32-objdump -f "$unpacked/$exe")" || fail "objdump cannot read $exe"
  grep -q 'file format pei-i386' <<<"$header" || fail "$exe is not PE32: $header"
  grep -q 'architecture: i386' <<<"$header" || fail "$exe is not for i386: $header"
  dlls="$(i686-w64-mingw32-objdump -p "$unpacked/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)"
  [ -n "$dlls" ] || fail "$exe imports no DLL at all (objdump -p found none)"
  for dll in $dlls; do
    case " $(tr -s ' \n' '  ' <<<"$allowed_dlls") " in
      *" $dll "*) ;;
      *) fail "$exe imports $dll, which is not a Windows system DLL" ;;
    esac
  done
  echo "$exe: PE32 i386; imports $(tr '\n' ' ' <<<"$dlls")"
done

echo "PASS [package_zip]: $(basename "$zip_path") ($(unzip -Z1 "$zip_path" | wc -l) files)"
