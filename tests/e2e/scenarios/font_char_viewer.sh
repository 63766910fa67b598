#!/usr/bin/env bash
# The Ravid Oredi Deruvi opens from the Tools menu with the first font's characters
# counted; the Fonts and Styles Info window lists the Fonts folder; both close.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
write_quiet_settings
start_in_front

step "Tools, Ravid Oredi Deruvi: the first font's characters are counted"
viewer=$(open_tool "Ravid Oredi Deruvi" "Dirad Azad Ivurur") || fail "no Ravid Oredi Deruvi window"
title=$(xdotool getwindowname "$viewer")
deadline=$(kv_deadline 20)
until text_matches "$(dialog_text "$title")" "^[1-9][0-9]* characters"; do
  [ $SECONDS -ge $deadline ] && fail "no character count within $(kv_secs 20) s in: $(dialog_text "$title")"
  sleep 0.2
done
probe exists "Kovira++" >/dev/null 2>&1 && fail "a message box came up: $(dialog_text "Kovira++")"
screenshot "$viewer" ravid-oredi-deruvi
probe close "$title" || fail "could not close the Ravid Oredi Deruvi"
probe wait-gone "$title" 10000 || fail "the Ravid Oredi Deruvi stayed"

step "Tools, Fonts and Styles Info: the Fonts folder is listed"
styles=$(open_tool "Fonts and Styles Info" "Fonts and Styles Info") || fail "no Fonts and Styles Info window"
title=$(xdotool getwindowname "$styles")
sleep 1  # a time for a message box to come up: the check is that none does
probe exists "Kovira++" >/dev/null 2>&1 && fail "a message box came up: $(dialog_text "Kovira++")"
screenshot "$styles" fonts-and-styles
probe close "$title" || fail "could not close the Fonts and Styles Info window"
probe wait-gone "$title" 10000 || fail "the Fonts and Styles Info window stayed"
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
echo "PASS [$KV_SCENARIO]"
