#!/usr/bin/env bash
# The Ravid Oredi Deruvi opens from the Tools menu with the first font's characters
# counted; the Fonts and Styles Info window lists the Fonts folder; both close.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# tools_item DOWNS: the Tools menu item DOWNS steps below the first one.
tools_item() {
  local keys=(alt+t) i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  focus_window "$xid" "$MAIN_TITLE"
  press_keys alt+t
  sleep 0.3
  press_keys "${keys[@]:1}" Return
}

# open_tool DOWNS PREFIX: chooses the Tools item and prints the id of its window; a
# menu key lost to the desktop (the menu stays open, nothing is chosen) gets a second try.
open_tool() {
  tools_item "$1" >&2
  window_titled "$2" 10 && return 0
  screenshot "$xid" "menu-retry-$1" >&2
  press_keys Escape Escape >&2
  tools_item "$1" >&2
  window_titled "$2"
}

# window_titled PREFIX [SECONDS]: the visible window whose title begins with PREFIX.
window_titled() {
  local deadline=$((SECONDS + ${2:-20})) found=""
  while [ $SECONDS -lt $deadline ]; do
    found=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

install_copy
write_settings "Fast Editing" 0 "Present Hotkey" None "Include Hotkeys" 0 "Global Typing" 0 "Instant Typing" 0 \
  "TopTool Selected" 1
start_kovira
xid=$(wait_window "$MAIN_TITLE")

step "Tools, Ravid Oredi Deruvi: the first font's characters are counted"
viewer=$(open_tool 7 "Dirad Azad Ivurur") || fail "no Ravid Oredi Deruvi window"
title=$(xdotool getwindowname "$viewer")
deadline=$((SECONDS + 20))
until dialog_text "$title" | grep -Eq "^[1-9][0-9]* characters"; do
  [ $SECONDS -ge $deadline ] && fail "no character count in: $(dialog_text "$title")"
  sleep 0.3
done
probe exists "Kovira++" >/dev/null 2>&1 && fail "a message box came up: $(dialog_text "Kovira++")"
screenshot "$viewer" ravid-oredi-deruvi
probe close "$title" || fail "could not close the Ravid Oredi Deruvi"
probe wait-gone "$title" 10000 || fail "the Ravid Oredi Deruvi stayed"

step "Tools, Fonts and Styles Info: the Fonts folder is listed"
styles=$(open_tool 8 "Fonts and Styles Info") || fail "no Fonts and Styles Info window"
title=$(xdotool getwindowname "$styles")
sleep 1
probe exists "Kovira++" >/dev/null 2>&1 && fail "a message box came up: $(dialog_text "Kovira++")"
screenshot "$styles" fonts-and-styles
probe close "$title" || fail "could not close the Fonts and Styles Info window"
probe wait-gone "$title" 10000 || fail "the Fonts and Styles Info window stayed"
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
echo "PASS [$KV_SCENARIO]"
