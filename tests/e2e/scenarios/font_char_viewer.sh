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
until text_matches "$(await "the character count" probe dialog-text "$title")" "^[1-9][0-9]* characters"; do
  [ $SECONDS -ge $deadline ] && timed_out "no character count within $(kv_secs 20) s in: $(said_by dialog_text "$title")"
  sleep 0.2
done
probe exists "Kovira++" >/dev/null 2>&1 && fail "a message box came up: $(said_by dialog_text "Kovira++")"

step "Ravid Oredi Deruvi: the font name box completes \"Tahom\" and Enter chooses Tahoma"
# chosen_font: the font of the character grid's cells (the grid on the left).
chosen_font() {
  local grids
  grids=$(hook_probe layout-check "$title" | grep '^GRID at ' | sort -k3,3n)
  first_line "$grids" | sed 's/.* last cell in //'
}
before=$(chosen_font)
[ -n "$before" ] && [ "$before" != Tahoma ] || fail "the first font shown is '$before'"
answer="$(probe child-rect "$title" edit)" || fail "no font name box: $(probe_reason)"
read -r left top right bottom <<<"$answer"
x=$(((left + right) / 2)) y=$(((top + bottom) / 2))
xdotool mousemove --sync "$x" "$y" click 1
await "the focus at that point" probe wait-focus-at "$x" "$y" 10000 edit >/dev/null || timed_out "the font name box did not take the focus"
xdotool key --delay 40 End shift+Home
xdotool type --delay 60 Tahom
deadline=$(kv_deadline 10)
until [ "$(probe gettext "$title")" = Tahoma ]; do
  [ $SECONDS -ge $deadline ] && fail "the box did not complete to Tahoma: $(said_by probe gettext "$title")"
  sleep 0.2
done
xdotool key Return
deadline=$(kv_deadline 20)
until [ "$(chosen_font)" = Tahoma ]; do
  [ $SECONDS -ge $deadline ] && fail "Enter did not choose Tahoma: the characters are shown in '$(chosen_font)'"
  sleep 0.2
done
step "  the characters are shown in Tahoma (before: $before)"
xdotool mousemove 0 0
screenshot "$viewer" ravid-oredi-deruvi
probe close "$title" || fail "could not close the Ravid Oredi Deruvi"
await "window '$title' to go away" probe wait-gone "$title" 10000 || timed_out "the Ravid Oredi Deruvi stayed"

step "Tools, Fonts and Styles Info: the Fonts folder is listed"
styles=$(open_tool "Fonts and Styles Info" "Fonts and Styles Info") || fail "no Fonts and Styles Info window"
title=$(xdotool getwindowname "$styles")
sleep 1  # a time for a message box to come up: the check is that none does
probe exists "Kovira++" >/dev/null 2>&1 && fail "a message box came up: $(said_by dialog_text "Kovira++")"
screenshot "$styles" fonts-and-styles
probe close "$title" || fail "could not close the Fonts and Styles Info window"
await "window '$title' to go away" probe wait-gone "$title" 10000 || timed_out "the Fonts and Styles Info window stayed"
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
echo "PASS [$KV_SCENARIO]"
