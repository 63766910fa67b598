#!/usr/bin/env bash
# The legacy Tamil encodings: with the TSCII and TAM fonts installed (copied into
# the prefix's Fonts folder, as a user installs fonts), the converter lists every
# shipped encoding and finds the fonts of TSCII and of TAM; a document of the
# stand-in word processor in a Bamini font becomes Unicode Tamil; a Unicode
# document becomes Old Vikatan and Bamini, each word the bytes its font draws;
# prose whose letters hang on the neighbouring glyph becomes Dinakaran and TAB
# and comes back unchanged, and so does prose with the syllables and
# punctuation Amudham draws with a stand-alone sign's glyph or at another byte,
# with the converter's shipped settings ("Convert vowel signs" unticked); the TAM typing LFK types a word as the bytes that
# converting its Unicode to TAM gives, and the Bamini one types டி as the font's
# one glyph.
# Its two parts run as two tests, side by side: "conversions" (the listing, the Bamini
# document, the Unicode document and the typing LFKs) and "round_trips" (the prose).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/lib_word.bash"
trap 'kv_cleanup; remove_install' EXIT
part="${1:?the part to run: conversions or round_trips}"
case "$part" in conversions | round_trips) ;; *) fail "no part '$part': conversions or round_trips" ;; esac
KV_SCENARIO="legacy_encodings-$part" KV_HELPER_LOG="$KV_ARTIFACTS/legacy_encodings-$part.probe.log"

fonts="$WINEPREFIX/drive_c/windows/Fonts"
for family in tscu tamu; do
  ls /usr/share/fonts/truetype/fonts-taml-$family/*.ttf >/dev/null 2>&1 ||
    fail "the Debian package fonts-taml-$family is not installed on this machine"
  cp /usr/share/fonts/truetype/fonts-taml-$family/*.ttf "$fonts/"
done

# No Bamini or Old Vikatan font is free to ship here: a copy of a TAM font under
# the family name "Bamini", and one under "Old Vikatan", stand in for them (the
# converter goes by the font's name, and converts only with a font of the
# encoding installed; the glyphs only show on the screenshots).
for family in Bamini "Old Vikatan" Dinakaran TAB-Anna Amudham; do
  make_renamed_font /usr/share/fonts/truetype/fonts-taml-tamu/TAMu_Kalyani.ttf "$fonts/${family// /-}-standin.ttf" "$family" ||
    fail "could not make the stand-in $family font"
done

install_copy
# The installed settings: typing for all applications, PrtScr and a digit switch LFKs.
# The LFK list: the built-in scheme, the TAM and the Bamini LFK on the digits 1, 2 and 3.
write_lfk_list Tamil-Unicode-PhoneticTransliteration Tamil-TAM-PhoneticTransliteration Tamil-Bamini-PhoneticTransliteration
encodings_file="$KV_INSTALL/Kuvo/Tamil Fonts Converter/KoviraDazi-TamilFontEncodings.txt"
# What a TAM font shows for the word: the Unicode-to-TAM rules of the shipped tables.
tam_word=$(python3 - "$KV_ROOT/tools/converter" <<'PY'
import pathlib, sys
sys.path.insert(0, sys.argv[1])
import make_encoding_tables as m
tam = m.shipped_encoding(pathlib.Path(sys.argv[1]).parents[1], "TAM")
print(tam.from_unicode("வணக்கம்"))
PY
) || fail "could not work out the TAM text"

# convert_document: the converter window with the stored choices converts the
# stand-in's document (after the backup question) to its end.
convert_document() {
  open_converter
  press_button "$CONV_TITLE" "C O N V E R T"
  answer_box "Kindly PLEASE ENSURE that you have taken a BACKUP" "Yes"
  wait_converted
}

start_in_front

if [ "$part" = conversions ]; then
step "Tools, Tamil Fonts Converter: every shipped encoding is listed"
conv=$(open_tool "Tamil Fonts Converter" "Kovira's Tamil Fonts Converter") || fail "the converter window did not open"
title=$(xdotool getwindowname "$conv")
want=$(tr -d '\r' <"$encodings_file"; echo)
got=$(probe list-items "$title" 0 | tr -d '\r' | sed 's/^\* //') || fail "no encodings list"
[ "$got" = "$want" ] || fail "the From list holds '$(one_line "$got")'"
[ "$(wc -l <<<"$got")" -ge 30 ] || fail "too few encodings: $(wc -l <<<"$got")"
grep -qx Bamini <<<"$got" || fail "Bamini is not listed"

# wait_fonts BEGINNING: waits until the NonUnicode fonts list shows a font whose name
# begins with BEGINNING (after a choice in the From list); prints its items.
wait_fonts() {
  local beginning="$1" deadline=$(kv_deadline 10) fonts=""
  until text_matches "$fonts" "^$beginning"; do
    [ $SECONDS -ge $deadline ] && fail "no '$beginning' font listed within $(kv_secs 10) s: '$(one_line "$fonts")'"
    sleep 0.2
    fonts=$(probe list-items "$title" 2 | tr -d '\r' | sed 's/^\* //') || true
  done
  echo "$fonts"
}

step "TSCII lists the installed TSCu fonts"
probe post-keys "$title" LISTBOX home down || fail "could not choose in the From list"
fonts_listed=$(wait_fonts TSCu_)
list_has "$fonts_listed" "TSCu_Paranar" || fail "TSCu_Paranar missing: $(one_line "$fonts_listed")"
text_matches "$fonts_listed" "^TAMu_" && fail "TAM fonts listed for TSCII: $(one_line "$fonts_listed")"
screenshot "$conv" converter-tscii-fonts

step "TAM lists the installed TAMu fonts"
probe post-keys "$title" LISTBOX down || fail "could not choose in the From list"
fonts_listed=$(wait_fonts TAMu_)
list_has "$fonts_listed" "TAMu_Kalyani" || fail "TAMu_Kalyani missing: $(one_line "$fonts_listed")"
text_matches "$fonts_listed" "^TSCu_" && fail "TSCII fonts listed for TAM: $(one_line "$fonts_listed")"
probe close "$title" || fail "could not close the converter"
wait_hidden "$title" 10

step "a Bamini document of the stand-in word processor becomes Unicode Tamil"
# "Tamil is a classical language. Welcome, park": the Bamini font draws G+ as பூ.
bamini_words=("jkpo;" "xU" "nrk;nkhop" "tzf;fk;" "G+q;fh")
tamil_words=("தமிழ்" "ஒரு" "செம்மொழி" "வணக்கம்" "பூங்கா")
bamini_text="${bamini_words[*]}"
run Bamini 0 "$bamini_text" >"$KV_TMP/bamini.txt"
start_word /load "$(win_path "$KV_TMP/bamini.txt")"
screenshot "$WORD_XID" legacy-bamini-before
# From Bamini (line 4 of the encodings file) to Unicode; the default Unicode font; "Any Font"
# with the one Bamini font installed.
bamini_index=$(tr -d '\r' <"$encodings_file" | grep -nx Bamini | cut -d: -f1)
write_converter_settings $((bamini_index - 1)) 0 1 0 0
convert_document
# The blanks have no rule: they keep the Bamini font.
for i in "${!tamil_words[@]}"; do
  [ "$i" -gt 0 ] && run Bamini 0 " "
  run Latha 0 "${tamil_words[$i]}"
done >"$KV_TMP/tamil.txt"
expect_dump "$KV_TMP/tamil.txt"
word_shot legacy-bamini-after
close_converter

# "It is, the rich one, in December he studied": each word written as the font
# draws it. Old Vikatan's ள is [ (kombu, ள and kaal, ` [ ", draw ளொ); டி is one
# glyph (Old Vikatan z, Bamini b); Bamini's ர் is H. Windows-1252 bytes.
sentence="உள்ளது வளம் டிசம்பர் படித்தான்"
declare -A legacy_sentence=(
  ["Old Vikatan"]='\x45\xE5\x5B\xAE \x59\x5B\xD1 \x7A\x4E\xD1\x54\xE2 \x54\x7A\xCE\x52\x22\xD4'
  [Bamini]='cs;sJ tsk; brk;gH gbj;jhd;')
for encoding in "Old Vikatan" Bamini; do
  step "a Unicode document becomes $encoding in its default font, the bytes its font draws"
  run Latha 0 "$sentence" Latha >"$KV_TMP/unicode.txt"
  kvword load "$(win_path "$KV_TMP/unicode.txt")" || fail "load failed"
  # From Unicode to the encoding; "Any Font" of the Unicode ones; the encoding's "Default Font".
  index=$(tr -d '\r' <"$encodings_file" | grep -nx "$encoding" | cut -d: -f1)
  write_converter_settings 0 $((index - 1)) 0 1 0
  convert_document
  # The words take the encoding's default font (its name, as the encoding's own)
  # and the language 1033; the blanks between them have no rule and stay.
  read -ra words <<<"$(printf '%b' "${legacy_sentence[$encoding]}" | iconv -f WINDOWS-1252 -t UTF-8)"
  for i in "${!words[@]}"; do
    [ "$i" -gt 0 ] && run Latha 0 " " Latha
    run "$encoding" 0 "${words[$i]}" Latha 1033
  done >"$KV_TMP/legacy.txt"
  expect_dump "$KV_TMP/legacy.txt"
  word_shot "legacy-unicode-to-${encoding// /-}"
  close_converter
done

step "PrtScr 2 chooses the TAM LFK, which types TAM"
start_target
hotkey_switch 2 " Tamil-TAM-PhoneticTransliteration "
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "$tam_word "

step "PrtScr 3 chooses the Bamini LFK, which types டி as the font's one glyph b"
hotkey_switch 3 " Tamil-Bamini-PhoneticTransliteration "
type_text "padiththAn "
expect_text "$TARGET_TITLE" "$tam_word gbj;jhd; "
close_kovira
echo "PASS [$KV_SCENARIO]"
exit 0
fi

# document_text: the stand-in's document as one text (its runs' texts).
document_text() { kvword dump | tr -d '\r' | sed -n 's/^run\t.*\ttext=//p' | tr -d '\n'; }
# wait_document_text TEXT: the document's text becomes TEXT in time.
wait_document_text() {
  local deadline=$(kv_deadline 20) got=""
  until got=$(document_text) && [ "$got" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "the document's text is '$got', expected '$1'"
    sleep 0.2
  done
}

# A ள glyph or a kaal before a pulli or a sign is the letter, not the end of
# the syllable before it (வெள்ளை, சேர்த்துப்); Dinakaran's ப் forms have their
# letter's glyph; Dinakaran's ! is its ஸ, so the ! is written as the tables'
# full-width form of it (the placeholder U+0226), which no legacy byte holds
# and which reads back as !. Amudham draws பு வு ஜு as the letter and the u
# sign's glyph, and ; : % at bytes whose characters are its sign glyphs (0x83
# 0x84 0x8A); its quotes are curly, as " is its ஞ. "Convert vowel signs" is
# unticked, as shipped.
hanging="வெள்ளை வெளியே தெளிவு வெவ்வேறு சேர்த்துப் அப்பா தங்கம் பாயசம் அக்ஷய பிடித்ததா, சரி!"
declare -A prose_of=(
  [Dinakaran]="$hanging"
  [TAB]="$hanging"
  [Amudham]="புதிய வும் ஜுரம் பூ நேரம்: 50%; \"சரி\" என்றார்")
printf '# an empty document\n' >"$KV_TMP/empty.txt"
start_word /load "$(win_path "$KV_TMP/empty.txt")"
for encoding in Dinakaran TAB Amudham; do
  prose=${prose_of[$encoding]}
  step "the prose becomes $encoding in its default font and comes back unchanged"
  legacy_prose=$(python3 - "$KV_ROOT/tools/converter" "$encoding" "$prose" <<'PY'
import pathlib, sys
sys.path.insert(0, sys.argv[1])
import make_encoding_tables as m
encoding = m.shipped_encoding(pathlib.Path(sys.argv[1]).parents[1], sys.argv[2])
written = m.WrittenTables(*encoding.table_lines()[::2]).write(sys.argv[3])
# The program reads a table's full-width punctuation as its placeholders, from U+0226 on.
def placeholder(c):
    for first, last, to in ((0xFF01, 0xFF20, 0x0226), (0xFF3B, 0xFF40, 0x0246), (0xFF5B, 0xFF5E, 0x024C)):
        if first <= ord(c) <= last:
            return chr(to + ord(c) - first)
    return c
print("".join(placeholder(c) for c in written))
PY
) || fail "could not work out the $encoding text"
  run Latha 0 "$prose" Latha >"$KV_TMP/prose.txt"
  kvword load "$(win_path "$KV_TMP/prose.txt")" || fail "load failed"
  index=$(tr -d '\r' <"$encodings_file" | grep -nx "$encoding" | cut -d: -f1)
  write_converter_settings 0 $((index - 1)) 0 1 0
  convert_document
  wait_document_text "$legacy_prose"
  word_shot "legacy-prose-${encoding}"
  close_converter
  write_converter_settings $((index - 1)) 0 1 0 0
  convert_document
  wait_document_text "$prose"
  word_shot "legacy-prose-${encoding}-back"
  close_converter
done
close_kovira
echo "PASS [$KV_SCENARIO]"
