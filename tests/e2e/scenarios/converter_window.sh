#!/usr/bin/env bash
# The Tamil fonts converter: it opens from the Tools menu with its encodings, and
# "C O N V E R T" with no word processor running says that it has not been
# started; the window then closes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
write_quiet_settings
start_in_front

step "Tools, Tamil Fonts Converter"
conv=$(open_tool "Tamil Fonts Converter" "Kovira's Tamil Fonts Converter") || fail "the converter window did not open"
title=$(xdotool getwindowname "$conv")
screenshot "$conv" converter-window
probe exists "$title" >/dev/null || fail "the converter window is not known by its title"

step "C O N V E R T without a word processor"
press_button "$title" "C O N V E R T"
text=$(wait_message_box 10)
text_has "$text" "It seems like you have not started MS Word yet OR opened any document in it yet." \
  || fail "message box says '$text'"
press_button "Kovira++" "OK"
await "window 'Kovira++' to go away" probe wait-gone "Kovira++" 10000 || timed_out "the message box stayed"

step "the converter's settings file keeps its keys"
grep -q "Quotes Format" <(tr -d '\000' <"$KV_INSTALL/Kuvo/Tamil Fonts Converter/Settings.txt") \
  || fail "converter settings lost their keys"

step "close"
probe close "$title" || fail "could not close the converter"
wait_hidden "$title" 10
probe exists "$MAIN_TITLE" >/dev/null || fail "the main window went away"
close_kovira
