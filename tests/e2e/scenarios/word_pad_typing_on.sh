#!/usr/bin/env bash
# The word-at-a-time pad with typing on: the keys typed into it reach it as
# they are and each word is converted once, when the key that ends it is typed,
# with the LFK typing goes on with (a hotkey digit changes it there too). Out of
# the pad, typing converts as before.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
# The installed settings: typing for all applications. The built-in scheme on
# digit 1, the Hindi phonetic XML keymap on digit 2.
write_lfk_list Tamil-Unicode-PhoneticTransliteration Hindi-Unicode-PhoneticTransliteration

start_kovira
wait_window "$MAIN_TITLE" >/dev/null

step "PrtScr 1: typing on with the built-in Tamil scheme"
hotkey_switch 1 " Tamil-Unicode-PhoneticTransliteration "

step "Tools, Diz Izozoravuruzid: the pad opens and takes the keys"
open_word_pad

step "the letters arrive as typed; the blank converts the word once"
type_text "naan"
expect_pad "naan"
type_text " "
expect_pad "நான் "
type_text "vaNakkam, "
expect_pad "நான் வணக்கம், "

step "PrtScr 2 in the pad: the next word is converted with the Hindi keymap"
hotkey_switch 2 " Hindi-Unicode-PhoneticTransliteration "
focus_window "$PAD_XID" "$PAD_TITLE"
type_text "namaste "
expect_pad "நான் வணக்கம், नमस्ते "
screenshot "$PAD_XID" word-pad-typing-on

step "the pad closes; typing into another program converts as before"
probe close "$PAD_TITLE" || fail "could not close the pad"
wait_gone "$PAD_TITLE"
start_target
type_text "namaste "
expect_text "$TARGET_TITLE" "नमस्ते "
close_kovira
echo "PASS [$KV_SCENARIO]"
