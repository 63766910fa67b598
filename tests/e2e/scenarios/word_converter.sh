#!/usr/bin/env bash
# The fonts converter on a document of the stand-in word processor, a process
# of its own reached through its automation server: a TSCII document in two
# runs (one bold) and an Arial run becomes Unicode Tamil in the target font,
# the Arial run untouched and the bold kept, with the undo list cleared;
# the same for the selection alone with the TSCII font chosen; Unicode back to
# TSCII gives the original characters; plain-text mode; Convert Quotes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/lib_word.bash"
trap 'kv_cleanup; remove_install' EXIT

# "Tamil is a classical language" in TSCII (Windows-1252 characters) and in Unicode.
TSCII1=$'\xc2\xbe\xc3\x81\xc2\xa2\xc3\xba '
TSCII2=$'\xc2\xb4\xc3\x95 \xc2\xa6\xc2\xba\xc3\xb5\xc2\xa6\xc3\x81\xc2\xa1\xc3\x86\xc2\xa2'
TAMIL1=$'\xe0\xae\xa4\xe0\xae\xae\xe0\xae\xbf\xe0\xae\xb4\xe0\xaf\x8d '
TAMIL2=$'\xe0\xae\x92\xe0\xae\xb0\xe0\xaf\x81 \xe0\xae\x9a\xe0\xaf\x86\xe0\xae\xae\xe0\xaf\x8d\xe0\xae\xae\xe0\xaf\x8a\xe0\xae\xb4\xe0\xae\xbf'

install_copy
write_quiet_settings
{ run TSCu_Paranar 1 "$TSCII1"; run TSCu_Paranar 0 "$TSCII2"; run Arial 0 " ok"; } >"$KV_TMP/tscii.txt"
start_word /load "$(win_path "$KV_TMP/tscii.txt")"
screenshot "$WORD_XID" word-converter-1-before

# convert: C O N V E R T, the backup question, then the answers given as TEXT BUTTON pairs.
convert() {
  press_button "$CONV_TITLE" "C O N V E R T"
  answer_box "Kindly PLEASE ENSURE that you have taken a BACKUP" "Yes"
  while [ $# -ge 2 ]; do answer_box "$1" "$2"; shift 2; done
  wait_converted
}

step "legacy to Unicode, whole document, 'Any Font' (font by font), the default Unicode font"
write_converter_settings 1 0 1 0 0
start_in_front
open_converter
screenshot "$CONV_XID" word-converter-window
convert "This document contains NonUnicode Tamil text" "No"
# The spaces have no rule: they keep the TSCII font.
{ run Latha 1 "${TAMIL1% }"; run TSCu_Paranar 1 " "; run Latha 0 "${TAMIL2%% *}"; run TSCu_Paranar 0 " "
  run Latha 0 "${TAMIL2#* }"; run Arial 0 " ok"; } >"$KV_TMP/tamil.txt"
expect_dump "$KV_TMP/tamil.txt"
text_has "$(kvword state)" "undo=0 screenupdating=1" || fail "after the conversion: $(said_by kvword state)"
word_shot word-converter-1-after

step "legacy to Unicode, the selection alone (the second run), the TSCII font chosen"
close_converter
write_converter_settings 1 0 1 3 0
kvword load "$(win_path "$KV_TMP/tscii.txt")" || fail "load failed"
first=$(printf '%s' "$TSCII1" | iconv -f UTF-8 -t UTF-16LE | wc -c)
second=$(printf '%s' "$TSCII1$TSCII2" | iconv -f UTF-8 -t UTF-16LE | wc -c)
kvword select $((first / 2)) $((second / 2)) || fail "select failed"
screenshot "$WORD_XID" word-converter-2-before
open_converter
convert "You have selected some text in your document" "Yes"
{ run TSCu_Paranar 1 "$TSCII1"; run Latha 0 "${TAMIL2%% *}"; run TSCu_Paranar 0 " "; run Latha 0 "${TAMIL2#* }"
  run Arial 0 " ok"; } >"$KV_TMP/selection.txt"
expect_dump "$KV_TMP/selection.txt"
word_shot word-converter-2-after

step "Unicode back to TSCII in the default TSCII font: the original characters"
close_converter
write_converter_settings 0 1 0 1 0
{ run Latha 1 "$TAMIL1" Latha; run Latha 0 "$TAMIL2" Latha; run Arial 0 " ok"; } >"$KV_TMP/unicode.txt"
kvword load "$(win_path "$KV_TMP/unicode.txt")" || fail "load failed"
screenshot "$WORD_XID" word-converter-3-before
open_converter
convert
# The converted letters take the TSCII font and the language 1033; the spaces stay as they were.
{ run TSCu_Paranar 1 "${TSCII1% }" Latha 1033; run Latha 1 " " Latha; run TSCu_Paranar 0 "${TSCII2%% *}" Latha 1033
  run Latha 0 " " Latha; run TSCu_Paranar 0 "${TSCII2#* }" Latha 1033; run Arial 0 " ok"; } >"$KV_TMP/back.txt"
expect_dump "$KV_TMP/back.txt"
word_shot word-converter-3-after

step "legacy to Unicode as plain text: one font for the whole text"
close_converter
write_converter_settings 1 0 1 3 1
kvword load "$(win_path "$KV_TMP/tscii.txt")" || fail "load failed"
screenshot "$WORD_XID" word-converter-4-before
open_converter
convert "You have selected 'Convert As Plain Text' option." "Yes"
# The whole text written back takes the format of its first character.
run Latha 1 "$TAMIL1$TAMIL2 ok" >"$KV_TMP/plain.txt"
expect_dump "$KV_TMP/plain.txt"
word_shot word-converter-4-after

step "Convert Quotes: the first Unicode quote becomes the first TSCII one, in the TSCII font"
close_converter
write_converter_settings 0 1 0 1 0
{ run Latha 0 $'\'\xe0\xae\x95\' x' Latha; } >"$KV_TMP/quotes.txt"
kvword load "$(win_path "$KV_TMP/quotes.txt")" || fail "load failed"
screenshot "$WORD_XID" word-converter-5-before
open_converter
press_button "$CONV_TITLE" "CQ"
{ run TSCu_Paranar 0 "'" Latha 1033; run Latha 0 $'\xe0\xae\x95' Latha; run TSCu_Paranar 0 "'" Latha 1033
  run Latha 0 " x" Latha; } >"$KV_TMP/quoted.txt"
expect_dump "$KV_TMP/quoted.txt"
word_shot word-converter-5-after

close_converter
close_kovira
echo "PASS [$KV_SCENARIO]"
