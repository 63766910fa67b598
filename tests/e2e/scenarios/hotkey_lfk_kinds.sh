#!/usr/bin/env bash
# PrtScr and a digit choose LFKs of each engine kind: an XML keymap (TamilNet99,
# loaded a timer tick after the switch), the Tamil TSCII data-file LFK (the
# next word arrives in TSCII characters) and the built-in Tamil scheme.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
# The installed settings: typing for all applications, no instant typing.
# The LFK list with the three kinds on the digits 1 to 3.
write_lfk_list Tamil-Unicode-PhoneticTransliteration Tamil-Unicode-TamilNet99 Tamil-TSCII-PhoneticTransliteration \
  Hindi-Unicode-PhoneticTransliteration

# What a TSCII font shows for the Tamil word: its TSCII bytes as Windows-1252 characters.
tscii_word=$(printf 'வணக்கம்' | iconv -f UTF-8 -t TSCII | iconv -f CP1252 -t UTF-8) ||
  fail "no TSCII charset here"

start_kovira
wait_window "$MAIN_TITLE" >/dev/null
start_target

step "PrtScr 2 chooses the XML keymap TamilNet99"
hotkey_switch 2 " Tamil-Unicode-TamilNet99 "
type_text "vphhkf "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "PrtScr 3 chooses the TSCII data-file LFK"
hotkey_switch 3 " Tamil-TSCII-PhoneticTransliteration "
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் $tscii_word "

step "PrtScr 1 chooses the built-in Tamil scheme"
hotkey_switch 1 " Tamil-Unicode-PhoneticTransliteration "
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் $tscii_word வணக்கம் "

step "PrtScr 1 again switches typing off"
hotkey_switch 1 "Tamil Typing OFF"
type_text "ok"
expect_text "$TARGET_TITLE" "வணக்கம் $tscii_word வணக்கம் ok"
close_kovira
echo "PASS [$KV_SCENARIO]"
