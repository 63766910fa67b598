#!/usr/bin/env bash
# The Sanskrit Tamil colouriser on a document of the stand-in word processor:
# each Tamil letter marked with a subscript or superscript number gets the
# weight and the colour its marker asks for, the rest of the text stays as it
# was, and the undo list is cleared.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
source "$(dirname "$0")/lib_word.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
write_quiet_settings
printf 'Sanskrit Tamil Colorizer settings\r\n`````color\r\n192,0,0 ||||| 0,0,255 ||||| 0,128,128\r\n`````extended characters 1\r\nx, 0\r\n' \
  | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$KV_INSTALL/Kuvo/Sanskrit Tamil Colorizer/Settings.txt"
KA=$'\xe0\xae\x95'
AA=$'\xe0\xae\xbe'
{ run "Lohit Tamil" 0 "$KA"$'\xe2\x82\x82'" $KA$AA"$'\xc2\xb3'" ok" "Lohit Tamil"; } >"$KV_TMP/sanskrit.txt"
start_word /load "$(win_path "$KV_TMP/sanskrit.txt")"
screenshot "$WORD_XID" word-colouriser-before
start_in_front

step "Tools, Sanskrit Tamil Colorizer, Colorize: ka with subscript 2 in red, kaa with superscript 3 in blue"
xid=$(open_tool "Sanskrit Tamil Colorizer" "Kovira's Sanskrit Tamil Colorizer") || fail "the colouriser did not open"
title=$(xdotool getwindowname "$xid")
press_button "$title" "Colorize Sanskrit Tamil"
{ run "Lohit Tamil" 1 "$KA"$'\xe2\x82\x82' "Lohit Tamil" 0 192; run "Lohit Tamil" 0 " " "Lohit Tamil"
  run "Lohit Tamil" 1 "$KA$AA"$'\xc2\xb3' "Lohit Tamil" 0 16711680; run "Lohit Tamil" 0 " ok" "Lohit Tamil"; } >"$KV_TMP/coloured.txt"
expect_dump "$KV_TMP/coloured.txt"
text_has "$(kvword state)" "undo=0 screenupdating=1" || fail "after colouring: $(said_by kvword state)"
word_shot word-colouriser-after
probe close "$title" || fail "could not close the colouriser"
close_kovira
echo "PASS [$KV_SCENARIO]"
