#!/usr/bin/env bash
# Editing in the stand-in word processor's document with the built-in Tamil LFK:
# "Fast Editing" reads the text before the caret through the automation server,
# so a key after a click continues the letter there; "Smart Editing" reshapes a
# bare consonant before a vowel key; the x key reads the letters before the
# caret back into keys and re-edits them; "CopyPaste Editing" types in the
# document in its own way with the same result on screen.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/lib_word.bash"
trap 'kv_cleanup; remove_install' EXIT

KA=$'\xe0\xae\x95'       # க
KAA=$'\xe0\xae\x95\xe0\xae\xbe'  # கா
KI=$'\xe0\xae\x95\xe0\xae\xbf'   # கி

# click_after_text: a click right of the document's first line puts the caret
# at its end; the click breaks the typing context, as a user's click does.
click_after_text() {
  local left top right bottom
  read -r left top right bottom < <(probe child-rect "$WORD_TITLE" _WwG) || fail "no document window"
  xdotool mousemove $((right - 20)) $((top + 15)) click 1
  # The main window's timer reads the caret context every 100 ms: two readings.
  sleep 0.2
}

# retype DOCUMENT KEYS EXPECTED: a fresh document, KEYS typed, the document's text then EXPECTED.
expect_typed() {
  local expected="$1"
  deadline=$((SECONDS + 10))
  until [ "$(kvword get ActiveDocument.Content.Text 2>/dev/null)" = "$expected" ]; do
    [ $SECONDS -lt $deadline ] || fail "the document holds '$(kvword get ActiveDocument.Content.Text)', expected '$expected'"
    sleep 0.1
  done
}
fresh_document() {
  run Arial 0 "" >"$KV_TMP/empty.txt"
  kvword load "$(win_path "$KV_TMP/empty.txt")" || fail "load failed"
  focus_window "$WORD_XID" "$WORD_TITLE"
}

install_copy
write_quiet_settings "Fast Editing" 1 "Smart Editing" 0 "CopyPaste Editing" 0 "Extended Mappings" 1
run Arial 0 "" >"$KV_TMP/empty.txt"
start_word /load "$(win_path "$KV_TMP/empty.txt")"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
focus_window "$WORD_XID" "$WORD_TITLE"
hotkey_switch 1 "Tamil Typing ON"

step "Fast Editing: k a, a click after the letter, a: the a lengthens the letter before the caret"
fresh_document
type_text "ka"
expect_typed "$KA"
click_after_text
type_text "a"
expect_typed "$KAA"
screenshot "$WORD_XID" word-editing-fast

step "x reads the letters before the caret back: a n, a click, x gives the alternative of n"
fresh_document
type_text "an"
expect_typed $'\xe0\xae\x85\xe0\xae\xa9\xe0\xaf\x8d'
click_after_text
type_text "x"
expect_typed $'\xe0\xae\x85\xe0\xae\xa3\xe0\xaf\x8d'

close_kovira
write_quiet_settings "Fast Editing" 1 "Smart Editing" 1 "CopyPaste Editing" 0 "Extended Mappings" 1
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
focus_window "$WORD_XID" "$WORD_TITLE"
hotkey_switch 1 "Tamil Typing ON"

step "Smart Editing: k a, a click after the letter, i: the bare consonant takes the vowel sign"
fresh_document
type_text "ka"
expect_typed "$KA"
click_after_text
type_text "i"
expect_typed "$KI"
screenshot "$WORD_XID" word-editing-smart

close_kovira
write_quiet_settings "Fast Editing" 0 "Smart Editing" 0 "CopyPaste Editing" 1 "Extended Mappings" 1
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
focus_window "$WORD_XID" "$WORD_TITLE"
hotkey_switch 1 "Tamil Typing ON"

step "CopyPaste Editing in the document: k a gives the letter, k i and k a a as in any document"
fresh_document
type_text "ka"
expect_typed "$KA"
type_text " ki kaa"
expect_typed "$KA $KI $KAA"
close_kovira
echo "PASS [$KV_SCENARIO]"
