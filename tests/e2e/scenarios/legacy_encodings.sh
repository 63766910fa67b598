#!/usr/bin/env bash
# The legacy Tamil encodings: with the TSCII and TAM fonts installed (copied into
# the prefix's Fonts folder, as a user installs fonts), the converter lists every
# shipped encoding and finds the fonts of TSCII and of TAM; a document of the
# stand-in word processor in a Bamini font becomes Unicode Tamil; and the TAM
# typing LFK types a word as the bytes that converting its Unicode to TAM gives.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/lib_word.bash"
trap 'kv_cleanup; remove_install' EXIT

fonts="$WINEPREFIX/drive_c/windows/Fonts"
for family in tscu tamu; do
  ls /usr/share/fonts/truetype/fonts-taml-$family/*.ttf >/dev/null 2>&1 ||
    fail "the Debian package fonts-taml-$family is not installed on this machine"
  cp /usr/share/fonts/truetype/fonts-taml-$family/*.ttf "$fonts/"
done

# No Bamini font is free to ship here: a copy of a TAM font under the family name
# "Bamini" stands in for one (the converter goes by the font's name; the glyphs
# only show on the screenshots).
python3 - /usr/share/fonts/truetype/fonts-taml-tamu/TAMu_Kalyani.ttf "$fonts/bamini-standin.ttf" Bamini <<'PY' ||
import struct, sys
source, target, family = sys.argv[1], sys.argv[2], sys.argv[3]
data = bytearray(open(source, "rb").read())
def checksum(table):
    table = table + b"\0" * (-len(table) % 4)
    return sum(struct.unpack(f">{len(table) // 4}L", table)) & 0xFFFFFFFF
names = [(1, family), (2, "Regular"), (3, family), (4, family), (6, family)]
records, strings = [], b""
for platform, encoding, language, codec in ((1, 0, 0, "mac_roman"), (3, 1, 0x409, "utf-16-be")):
    for name_id, text in names:
        encoded = text.encode(codec)
        records.append(struct.pack(">6H", platform, encoding, language, name_id, len(encoded), len(strings)))
        strings += encoded
table = struct.pack(">3H", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings
data += b"\0" * (-len(data) % 4)
offset = len(data)
data += table
for i in range(struct.unpack(">H", data[4:6])[0]):
    at = 12 + 16 * i
    if data[at:at + 4] == b"name":
        data[at + 4:at + 16] = struct.pack(">3L", checksum(table), offset, len(table))
open(target, "wb").write(data)
PY
  fail "could not make the stand-in Bamini font"

install_copy
# The installed settings: typing for all applications, PrtScr and a digit switch LFKs.
# The LFK list: the built-in scheme and the TAM LFK on the digits 1 and 2.
write_lfk_list Tamil-Unicode-PhoneticTransliteration Tamil-TAM-PhoneticTransliteration
encodings_file="$KV_INSTALL/Kuvo/Tamil Fonts Converter/KoviraDazi-TamilFontEncodings.txt"
# What a TAM font shows for the word: the Unicode-to-TAM rules of the shipped tables.
tam_word=$(python3 - "$KV_ROOT/tools/converter" <<'PY'
import pathlib, sys
sys.path.insert(0, sys.argv[1])
import make_encoding_tables as m
root = pathlib.Path(sys.argv[1]).parents[1]
tam = m.Encoding("TAM", "tam", m.settled_rows(root / "resources/converter/facts", "tam"))
print(tam.from_unicode("வணக்கம்"))
PY
) || fail "could not work out the TAM text"

start_in_front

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
open_converter
press_button "$CONV_TITLE" "C O N V E R T"
answer_box "Kindly PLEASE ENSURE that you have taken a BACKUP" "Yes"
wait_converted
# The blanks have no rule: they keep the Bamini font.
for i in "${!tamil_words[@]}"; do
  [ "$i" -gt 0 ] && run Bamini 0 " "
  run Latha 0 "${tamil_words[$i]}"
done >"$KV_TMP/tamil.txt"
expect_dump "$KV_TMP/tamil.txt"
word_shot legacy-bamini-after
close_converter

step "PrtScr 2 chooses the TAM LFK, which types TAM"
start_target
hotkey_switch 2 " Tamil-TAM-PhoneticTransliteration "
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "$tam_word "
close_kovira
echo "PASS [$KV_SCENARIO]"
