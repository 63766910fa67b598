#!/usr/bin/env bash
# The release zip of scripts/package.sh: what it holds, then the program unpacked
# from it starts and types (the start-up scenario and a typing scenario, run in the
# unpacked folder). Where this machine runs only 64-bit code, the scenarios run the
# x86-64 twin's Kovira.exe with the zip's data tree, and say so.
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
# The DLLs a shipped program may import: Windows system DLLs only (the C and C++
# run-times are linked in statically; msvcrt.dll comes with every Windows).
allowed_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll usp10.dll uxtheme.dll version.dll winmm.dll"

rm -rf "$work"
mkdir -p "$work"

step "make the zip"
zip_path="$(KOVIRA_BUILD="$KOVIRA_BUILD" bash "$root/scripts/package.sh" --no-build --out "$work/dist" | tail -1)"
[ -f "$zip_path" ] || fail "package.sh made no zip"
version="$(sed -n 's/^#define KOVIRA_RC_VERSION_STRING "\(.*\)"$/\1/p' "$KOVIRA_BUILD/windows/generated/kovira/version.h.rc")"
[ "$(basename "$zip_path")" = "Kovira-$version.zip" ] || fail "zip named $(basename "$zip_path"), expected Kovira-$version.zip"
unzip -tq "$zip_path" >/dev/null || fail "the zip does not test clean"

step "its entries: Kovira.exe, License.txt, ReadMe.txt and the data tree with the glyph lister"
expected="$(
  {
    printf '%s\n' Kovira.exe License.txt ReadMe.txt "$lister"
    (cd "$root/data" && find Kuvo -type f)
  } | LC_ALL=C sort
)"
got="$(unzip -Z1 "$zip_path" | LC_ALL=C sort)"
[ "$got" = "$expected" ] || fail "entries differ from the expected list: $(diff <(echo "$expected") <(echo "$got") | sed -n 1,20p)"

unpack() {
  rm -rf "$1"
  mkdir -p "$1"
  unzip -q "$zip_path" -d "$1" || fail "unzip into $1 failed"
}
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

step "Kovira.exe and the glyph lister are 32-bit Windows programs importing system DLLs only"
for exe in Kovira.exe "$lister"; do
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

# run_scenario NAME: a fresh unpacked copy, the scenario run in it.
run_scenario() {
  local name="$1" dir="$work/run-$1"
  unpack "$dir"
  if [ "$(kv_wine_bits)" = 64 ]; then
    local twin="$KOVIRA_BUILD/windows64/bin"
    [ -f "$twin/Kovira.exe" ] || fail "no x86-64 twin at $twin/Kovira.exe"
    cp "$twin/Kovira.exe" "$dir/Kovira.exe"
    cp "$twin/$lister" "$dir/$lister"
  fi
  step "scenario $name in $dir"
  KV_INSTALL_DIR="$dir" KV_ARTIFACTS="$work/artifacts" bash "$here/scenarios/$name.sh" \
    || fail "scenario $name failed with the unpacked program"
}

if [ "$(kv_wine_bits)" = 64 ]; then
  echo "This machine runs only 64-bit code: the scenarios run the x86-64 twin's Kovira.exe" \
    "($KOVIRA_BUILD/windows64/bin) with the zip's data tree; the zip's 32-bit Kovira.exe was checked but not run."
else
  echo "The scenarios run the zip's own 32-bit Kovira.exe, unpacked."
fi
run_scenario startup
run_scenario global_hotkey
echo "PASS [package_zip]: $(basename "$zip_path") ($(unzip -Z1 "$zip_path" | wc -l) files)"
