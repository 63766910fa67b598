#!/usr/bin/env bash
# The word-at-a-time pad: opened from the Tools menu, Latin words typed into it
# turn into Tamil one word at a time, as the key that ends each word is typed.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
write_quiet_settings
start_in_front

step "Tools, Diz Izozoravuruzid: the pad opens"
open_word_pad

step "type Latin words: each turns into Tamil when the next key ends it"
type_text "vaNakkam naan"
expect_pad "வணக்கம் naan"
press_keys comma
expect_pad "வணக்கம் நான்,"
press_keys Return
expect_pad $'வணக்கம் நான்,\n'
type_text "thamizh "
expect_pad $'வணக்கம் நான்,\nதமிழ் '
screenshot "$PAD_XID" word-pad

step "the pad closes; the program goes on"
probe close "$PAD_TITLE" || fail "could not close the pad"
wait_gone "$PAD_TITLE"
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
