#!/usr/bin/env bash
# The LFK manager: opened from the main window, its "Top?" box of the second LFK
# moves that LFK to the top, and "Finalize the LFKs List" keeps the new order in
# the finalized list, hotkey digits renumbered.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

LFK_TITLE="LFK (Language + Font + Keyboard) Settings (and) Finalizer"

# list_lines N: the first N lines of the finalized list as UTF-8 without CR.
list_lines() {
  tail -c +3 "$KV_INSTALL/Kuvo/Verur Erirer Ivori/inps/Settings-Lfks-Finalized.txt" | iconv -f UTF-16LE -t UTF-8 |
    tr -d '\r' | sed -n "1,$1p"
}

install_copy
write_quiet_settings
[ "$(list_lines 2 | tr '\n' '|')" = "Tamil-Unicode-PhoneticTransliteration 1|Hindi-Unicode-PhoneticTransliteration 2|" ] ||
  fail "the installed list does not begin as this scenario expects"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null

step "'Reorder the above LKFs' shows the manager"
probe press "$MAIN_TITLE" "Reorder the above LKFs" || fail "no LFK manager button"
xid=""
deadline=$(kv_deadline 10)
until [ -n "$xid" ] || [ $SECONDS -ge $deadline ]; do
  xid=$(first_window --onlyvisible --name "^LFK \(Language") || true
  [ -n "$xid" ] || sleep 0.2
done
[ -n "$xid" ] || fail "no LFK manager window within $(kv_secs 10) s (shown: '$(shown_titles)')"
title=$(xdotool getwindowname "$xid")

step "Space on the second LFK's 'Top?' box"
# The keys go straight to the list's window, whichever window has the keyboard
# focus: Home, the first column, four columns right ('Top?'), the second row, Space.
probe post-keys "$title" KoviraGrid home right left left left left left right right right right down space ||
  fail "no LFK list in the manager"

step "Finalize keeps the new order"
# The button's click is posted after the keys to the same window thread: it comes after them.
press_button "$title" "Finalize the LFKs List"
deadline=$(kv_deadline 10)
want="Hindi-Unicode-PhoneticTransliteration 1|Tamil-Unicode-PhoneticTransliteration 2|"
until got=$(list_lines 2 2>/dev/null | tr '\n' '|') && [ "$got" = "$want" ]; do
  [ $SECONDS -ge $deadline ] && fail "the finalized list begins '$got' after $(kv_secs 10) s"
  sleep 0.1
done
screenshot "$xid" lfk-manager-moved

probe close "$title" || fail "could not close the LFK manager"
close_kovira
echo "PASS [$KV_SCENARIO]"
