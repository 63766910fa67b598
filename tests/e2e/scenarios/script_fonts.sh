#!/usr/bin/env bash
# A word of each of the thirteen languages, sent to notepad as the program types
# (Unicode key events), is drawn in glyphs of its script: the screenshot of notepad's
# box holds no missing-glyph box, while a character no font has shows one there.
source "$(dirname "$0")/../lib.sh"

words="$KV_ROOT/tests/keymaps/words"

# utf32_hex TEXT: the code points of TEXT in hexadecimal, as kvprobe's sendinput takes them.
utf32_hex() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-32LE | od -An -v -tx4 | tr -s ' \n' ' '; }

text=""
for lfk in Tamil-Unicode-TamilNet99 Hindi-Unicode-PhoneticTransliteration Sanskrit-Unicode-PhoneticTransliteration \
  Marathi-Unicode-PhoneticTransliteration Konkani-Unicode-PhoneticTransliteration \
  Bengali-Unicode-PhoneticTransliteration Assamese-Unicode-PhoneticTransliteration \
  Gujarati-Unicode-PhoneticTransliteration Punjabi-Unicode-PhoneticTransliteration \
  Kannada-Unicode-PhoneticTransliteration Malayalam-Unicode-PhoneticTransliteration \
  Oriya-Unicode-PhoneticTransliteration Telugu-Unicode-PhoneticTransliteration; do
  line="$(grep -m1 -E $'^[^#].*\t' "$words/$lfk.tsv")" || fail "the word list of $lfk has no word"
  text+="${line#*$'\t'}"$'\r\n'
done

step "notepad"
start_notepad

step "a word of each script, one a line"
probe sendinput --hex "$(utf32_hex "${text//$'\r\n'/$'\r'}")" || fail "SendInput failed"
expect_text "$NOTEPAD_TITLE" "$text"
wait_drawn "$NOTEPAD_TITLE" edit script-fonts 13
boxes="$(missing_glyph_boxes "$KV_ARTIFACTS/script-fonts.png")"
[ -z "$boxes" ] || fail "missing-glyph boxes drawn at $(tr '\n' ' ' <<<"$boxes")(see script-fonts.png)"

step "a character no font has (U+0378) is drawn as a box, and the check sees it"
probe sendinput --hex 378 || fail "SendInput failed"
expect_text "$NOTEPAD_TITLE" "$text$(printf '\xcd\xb8')"
wait_drawn "$NOTEPAD_TITLE" edit script-fonts-missing 14
[ "$(missing_glyph_boxes "$KV_ARTIFACTS/script-fonts-missing.png" | grep -c .)" = 1 ] \
  || fail "the missing glyph was not seen as one box (see script-fonts-missing.png)"
echo "PASS [$KV_SCENARIO]"
