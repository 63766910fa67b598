#!/usr/bin/env bash
# The windows' Tamil texts are drawn in a Unicode Tamil face when no face that Windows
# ships for Tamil is installed (as under Wine), also beside a legacy font that holds
# Unicode Tamil glyphs as well: Debian's TAMu_Kalyani, renamed "Amudham" as a user's
# copy may be, sorts before every Unicode Tamil face and draws Tamil letters, but its
# own shapes. The main window's tab captions are read inside the program (the layout
# check names the face each Tamil text is drawn in, and finds whether it has the
# text's glyphs) at 96 and 144 dpi: each must be drawn in a face with its glyphs that
# none of the converter's non-Unicode search patterns matches (the beginnings of the
# legacy encodings' font names, Amudham's among them).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

kalyani=/usr/share/fonts/truetype/fonts-taml-tamu/TAMu_Kalyani.ttf
[ -f "$kalyani" ] || fail "the Debian package fonts-taml-tamu is not installed on this machine"
make_renamed_font "$kalyani" "$WINEPREFIX/drive_c/windows/Fonts/Amudham-renamed.ttf" Amudham ||
  fail "could not make the renamed Amudham font"
# The case the program must handle: Wine has the font under that name, with Tamil glyphs.
tamil_letters="அகமதிழ்"
answer=$(probe face-draws Amudham "$tamil_letters") ||
  fail "Wine does not give the renamed font Tamil glyphs under the name Amudham ($answer; $(probe_reason))"
step "the renamed legacy font: $answer $tamil_letters"

install_copy
converter="$KV_INSTALL/Kuvo/Tamil Fonts Converter"
unicode_fonts=$(tr -d '\r' <"$converter/KoviraDazi-Unicode fonts.txt")
# The legacy fonts' beginnings: every line's but the first (Unicode's), split at ", ".
legacy_beginnings=$(tr -d '\r' <"$converter/KoviraDazi-NonUniSearchPatterns.txt" | sed '1d; s/, /\n/g')

# legacy_beginning FACE: the beginning of a legacy encoding's font names that FACE
# has (letter case ignored); false when it has none.
legacy_beginning() {
  local beginning face="${1,,}"
  while IFS= read -r beginning; do
    [ -n "$beginning" ] && [[ "$face" == "${beginning,,}"* ]] || continue
    printf '%s\n' "$beginning"
    return 0
  done <<<"$legacy_beginnings"
  return 1
}
legacy_beginning Amudham >/dev/null || fail "the converter's search patterns do not name Amudham"
set_setting "Confirm Exit" 0
set_setting "Notifier Sound" 0

for DPI in 96 144; do
  step "---- $DPI dpi"
  set_dpi "$DPI"
  start_in_front
  report="$KV_ARTIFACTS/$KV_SCENARIO.$DPI.main.txt"
  hook_probe layout-check "$MAIN_TITLE" 10000 >"$report" ||
    grep -q "^checked " "$report" || fail "no layout report for the main window at $DPI dpi: $(probe_reason)"
  grep -q " dpi $DPI\$" "$report" || fail "the main window does not run at $DPI dpi: $(head -1 "$report")"
  window_shot "$xid" "$KV_SCENARIO.$DPI.main"
  captions=$(grep '^TAMIL systabcontrol32 ' "$report" || true)
  [ -n "$captions" ] || fail "no Tamil tab caption in the main window's layout report at $DPI dpi: $(grep '^TAMIL' "$report")"
  while IFS= read -r line; do
    face="${line##* font }"
    if beginning=$(legacy_beginning "$face"); then
      fail "at $DPI dpi the tab caption ${line#TAMIL systabcontrol32 } is a legacy font's: the converter's search pattern '$beginning' matches it"
    fi
    listed="not in the converter's list of Unicode Tamil fonts"
    list_has "$unicode_fonts" "$face" && listed="in the converter's list of Unicode Tamil fonts"
    step "$DPI dpi: $line ($listed)"
  done <<<"$captions"
  if notamil=$(grep '^NOTAMIL systabcontrol32 ' "$report"); then
    fail "at $DPI dpi a tab caption lacks its Tamil glyphs: $notamil"
  fi
  close_kovira
done
echo "PASS [$KV_SCENARIO]"
