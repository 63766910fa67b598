#!/usr/bin/env bash
# The LFK chosen last is the starting LFK of the next run, and the floater's
# options stay as they were left: typing for all applications with "Instant
# Typing" starts with the first LFK; PrtScr 2 chooses Hindi; after a clean exit
# "Settings - General.txt" holds row 2, and the next start types Hindi at once.
# The floater's settings file, which shows the floater at start with the
# languages hidden and its options list hidden, is never rewritten by a start
# or an exit.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
typer="$KV_INSTALL/Kuvo/Verur Erirer Ivori"
general="$typer/Settings - General.txt"
floater="$typer/Settings - Floater.txt"

# as_utf8 FILE: a settings file's text in UTF-8 (it is UTF-8 or UTF-16 LE, with its mark).
as_utf8() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
    tail -c +3 "$1" | iconv -f UTF-16LE -t UTF-8
  else
    sed '1s/^\xef\xbb\xbf//' "$1"
  fi
}

# The installed settings, typing for all applications with "Instant Typing" ticked,
# written back as the program writes them.
as_utf8 "$KV_SETTINGS" | perl -0pe 's/(`````Global Typing\r\n)\d/${1}1/; s/(`````Instant Typing\r\n)\d/${1}1/' \
  | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$KV_SETTINGS.new"
mv "$KV_SETTINGS.new" "$KV_SETTINGS"
[ "$(setting_value "Instant Typing")" = 1 ] || fail "Instant Typing not set: $(settings_text)"

# Floater: Always on Top, Hide Languages, AutoFocus, Start with Kovira++; the list hidden.
{
  printf '\xef\xbb\xbfSettings of the LFKs floater'
  i=0
  for v in 0 1 0 1 0 0 0 1 1 0; do
    i=$((i + 1))
    printf '\r\n`````Option %s\r\n%s' "$i" "$v"
  done
} >"$floater"
cp "$floater" "$KV_ARTIFACTS/$KV_SCENARIO.floater-before.txt"

# general_values: the three values of "Settings - General.txt", blank-separated.
general_values() {
  as_utf8 "$general" | tr -d '\r' | awk 'prev ~ /^`````/ { printf "%s ", $0 } { prev = $0 }'
}

step "first run: typing starts with row 1 (Tamil); PrtScr 2 chooses Hindi"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
wait_window "$FLOATER_TITLE" >/dev/null
wait_menu_item "'Stop' Global Typing"  # instant typing is on
start_target
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "
hotkey_switch 2 "Hindi Typing ON"
type_text "namaste "
expect_text "$TARGET_TITLE" "வணக்கம் नमस्ते "
close_kovira
[ "$(general_values)" = "2 0 0 " ] || fail "general settings after the first run: '$(general_values)'"
cmp -s "$floater" "$KV_ARTIFACTS/$KV_SCENARIO.floater-before.txt" || fail "the floater's settings were rewritten"

step "second run: typing starts with Hindi, the floater shows as it was left"
probe settext "$TARGET_TITLE" "" || true
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
floater_xid=$(wait_window "$FLOATER_TITLE")
wait_menu_item "'Stop' Global Typing"  # instant typing is on
screenshot "$floater_xid" "$KV_SCENARIO.floater"
# The target kept the X focus while Kovira's windows came up: move it away and back.
timeout "$(kv_secs 10)" xdotool windowfocus --sync "$floater_xid" 2>/dev/null || true
focus_window "$TARGET_XID" "$TARGET_TITLE"
type_text "namaste "
expect_text "$TARGET_TITLE" "नमस्ते "
close_kovira
[ "$(general_values)" = "2 0 0 " ] || fail "general settings after the second run: '$(general_values)'"
cmp -s "$floater" "$KV_ARTIFACTS/$KV_SCENARIO.floater-before.txt" || fail "the floater's settings were rewritten"
echo "PASS [$KV_SCENARIO]"
