#!/usr/bin/env bash
# The Reverse Transliterator opens from the Tools menu, turns Tamil text into
# Latin text in its output box, swaps a dual-sounding letter, and closes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

RT_TITLE_PREFIX="Reverse Transliteration - Tamil to Tanglish"

# output_box: the text of the output box (the second of the window's edit boxes).
output_box() { probe visible-edits "$RT_TITLE" | sed -n 2p; }

# expect_output TEXT: polls the output box (the buttons' clicks are posted).
expect_output() {
  local deadline=$(kv_deadline 10) got=""
  while :; do
    got="$(output_box || true)"
    [ "$got" = "$1" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "output box after $(kv_secs 10) s: '$got' (expected '$1')"
    sleep 0.2
  done
}

install_copy
write_quiet_settings
start_in_front

step "Tools, Reverse Transliterator"
RT_XID=$(open_tool "Reverse Transliterator" "$RT_TITLE_PREFIX") || fail "the Reverse Transliterator did not open"
RT_TITLE=$(xdotool getwindowname "$RT_XID")

step "convert a Tamil text"
probe settext "$RT_TITLE" "தமிழ் கடல் பச்சை" || fail "could not put text into the input box"
press_button "$RT_TITLE" "Reverse Transliterate"
expect_output "thamizh kadal pachchai"
text_has "$(probe visible-edits "$RT_TITLE")" "Output characters = 22" || fail "no character counts: $(said_by probe visible-edits "$RT_TITLE")"
screenshot "$RT_XID" reverse-transliterator
wait_drawn "$RT_TITLE" richedit50w reverse-transliterator-input 5
[ -z "$(missing_glyph_boxes "$KV_ARTIFACTS/reverse-transliterator-input.png")" ] \
  || fail "the Tamil input is drawn with missing-glyph boxes (see reverse-transliterator-input.png)"

step "swap the first dual-sounding letter"
press_button "$RT_TITLE" "Replace dual sounding letters"
expect_output "dhamizh kadal pachchai"

step "closing the window unloads it; the program goes on"
probe close "$RT_TITLE" || fail "could not close the Reverse Transliterator"
wait_gone "$RT_TITLE" 10
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
echo "PASS [$KV_SCENARIO]"
