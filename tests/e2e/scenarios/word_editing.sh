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
  local answer
  answer="$(probe child-rect "$WORD_TITLE" _WwG)" || fail "no document window: $(probe_reason)"
  read -r left top right bottom <<<"$answer"
  # Kovira++'s main window may lie over the document: the stand-in goes on top first.
  xdotool windowraise "$WORD_XID"
  local clicks
  clicks=$(standin_count clicks)
  xdotool mousemove $((left + 80)) $((top + 15)) click 1
  # Kovira++'s mouse hook has seen the click before the document handles it;
  # the readings that count are the ones asked after that.
  local deadline readings
  deadline=$(kv_deadline 20)
  until [ "$(standin_count clicks)" -gt "$clicks" ]; do
    [ $SECONDS -lt $deadline ] || fail "the document has not handled the click $(kv_secs 20) s after it: $(said_by kvword state)"
    sleep 0.05
  done
  readings=$(caret_readings)
  caret_read_since "$readings" "the click"
}

# standin_count NAME: a count from the stand-in's state (clicks: clicks the document
# window handled).
standin_count() {
  await "the stand-in's state" kvword state | sed -n "s/.* $1=\([0-9]*\).*/\1/p"
}

# The main window answers this message with the number of the document's caret readings
# the program has taken into its context and handed to its keys.
READINGS_MESSAGE=KoviraPP.WordCaretReadings

# caret_readings: that number now. Call it as n=$(caret_readings): its failure then
# ends the scenario.
caret_readings() {
  await "the program's count of caret readings" probe wait-registered "$MAIN_TITLE" "$READINGS_MESSAGE" 0 ||
    timed_out "the main window did not answer $READINGS_MESSAGE"
}

# caret_read_since READINGS WHAT: waits until the program has taken two readings of the
# caret more than the READINGS it had when WHAT was done: the first may have been asked
# before WHAT, the second was asked only after the first was taken.
caret_read_since() {
  await "the program's reading of the caret after $2" \
    probe wait-registered "$MAIN_TITLE" "$READINGS_MESSAGE" $(($1 + 2)) 20000 >"$KV_TMP/readings.txt" ||
    timed_out "the program has not read the caret $(kv_secs 20) s after $2: it counts '$(cat "$KV_TMP/readings.txt")'" \
      "readings, $(($1 + 2)) wanted ($(said_by kvword state))"
}

# retype DOCUMENT KEYS EXPECTED: a fresh document, KEYS typed, the document's text then EXPECTED.
expect_typed() {
  local expected="$1"
  deadline=$(kv_deadline 10)
  until [ "$(await "the document's text" kvword get ActiveDocument.Content.Text)" = "$expected" ]; do
    if [ $SECONDS -ge $deadline ]; then
      screenshot "$WORD_XID" word-editing-failed
      fail "the document holds '$(said_by kvword get ActiveDocument.Content.Text)', expected '$expected' ($(said_by kvword state))"
    fi
    sleep 0.1
  done
}
fresh_document() {
  printf "# an empty document\n" >"$KV_TMP/empty.txt"
  kvword load "$(win_path "$KV_TMP/empty.txt")" || fail "load failed"
  focus_window "$WORD_XID" "$WORD_TITLE"
}

# editing_settings FAST SMART COPYPASTE: the installed settings (PrtScr and a digit
# switch typing) with these three boxes and the extended mappings ticked.
editing_settings() {
  cp "$(dirname "$0")/../../../data/Kuvo/Verur Erirer Ivori/Settings.txt" "$KV_SETTINGS"
  set_setting "Fast Editing" "$1"
  set_setting "Smart Editing" "$2"
  set_setting "CopyPaste Editing" "$3"
  set_setting "Extended Mappings" 1
}

install_copy
editing_settings 1 0 0
printf "# an empty document\n" >"$KV_TMP/empty.txt"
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

step "Fast Editing: k a, typing off and on again, n: the word before the caret goes on (its n is the alveolar one)"
fresh_document
type_text "ka"
expect_typed "$KA"
hotkey_switch 1 "Tamil Typing OFF"
hotkey_switch 1 "Tamil Typing ON"
readings=$(caret_readings)
focus_window "$WORD_XID" "$WORD_TITLE"
caret_read_since "$readings" "typing went on"
type_text "n"
expect_typed "$KA"$'\xe0\xae\xa9\xe0\xaf\x8d'
screenshot "$WORD_XID" word-editing-n-after-switch

close_kovira
editing_settings 1 1 0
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
editing_settings 0 0 1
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
