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
  local deadline=$((SECONDS + 10)) got=""
  while :; do
    got="$(output_box || true)"
    [ "$got" = "$1" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "output box: '$got' (expected '$1')"
    sleep 0.2
  done
}

install_copy
# No hotkey to collide with the desktop's; typing stays off.
write_settings "Present Hotkey" None "Include Hotkeys" 0 "Global Typing" 0 "Instant Typing" 0 "Fast Editing" 0 \
  "TopTool Selected" 1
start_kovira
xid=$(wait_window "$MAIN_TITLE")
focus_window "$xid" "$MAIN_TITLE"

step "Tools, Reverse Transliterator"
press_keys alt+t
sleep 0.3
press_keys Down Down Down Down Return
deadline=$((SECONDS + 15))
RT_XID=""
until [ -n "$RT_XID" ]; do
  RT_XID=$(xdotool search --onlyvisible --name "^$RT_TITLE_PREFIX" 2>/dev/null | head -1) || true
  [ $SECONDS -ge $deadline ] && fail "the Reverse Transliterator did not open"
  sleep 0.2
done
RT_TITLE=$(xdotool getwindowname "$RT_XID")

step "convert a Tamil text"
probe settext "$RT_TITLE" "தமிழ் கடல் பச்சை" || fail "could not put text into the input box"
press_button "$RT_TITLE" "Reverse Transliterate"
expect_output "thamizh kadal pachchai"
probe visible-edits "$RT_TITLE" | grep -q "Output characters = 22" || fail "no character counts: $(probe visible-edits "$RT_TITLE")"
screenshot "$RT_XID" reverse-transliterator

step "swap the first dual-sounding letter"
press_button "$RT_TITLE" "Replace dual sounding letters"
expect_output "dhamizh kadal pachchai"

step "closing the window unloads it; the program goes on"
probe close "$RT_TITLE" || fail "could not close the Reverse Transliterator"
wait_gone "$RT_TITLE" 10
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
echo "PASS [$KV_SCENARIO]"
