#!/usr/bin/env bash
# The font viewers from the Tools menu: the Unicode fonts lister scans the installed
# fonts and lists the Tamil ones, and only hides when closed; the fonts viewer lists
# the characters of the first font and closes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# tools_item DOWNS: the Tools menu's item after that many Down keys.
tools_item() {
  local keys=(alt+t) i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  focus_window "$xid" "$MAIN_TITLE"
  press_keys alt+t
  sleep 0.3
  press_keys "${keys[@]:1}" Return
}

# window_titled PREFIX: the title of the shown window whose title begins with PREFIX.
window_titled() {
  local id deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { xdotool getwindowname "$id"; return 0; }
    sleep 0.2
  done
  fail "no window titled '$1...' within 30 s"
}

install_copy
start_kovira
xid=$(wait_window "$MAIN_TITLE")
focus_window "$xid" "$MAIN_TITLE"

step "Tools, Unicode Fonts Viewer: the scan lists the Tamil fonts"
tools_item 9
lister=$(window_titled "Unicode Fonts Lister | ")
texts=$(dialog_text "$lister")
echo "$texts" | grep -q "^Tamil Unicode fonts = [1-9]" || fail "no Tamil fonts listed: $texts"
echo "$texts" | grep -q "^ Total fonts (incl. all styles) = [1-9]" || fail "no styles counted: $texts"
screenshot "$(wait_window "$lister")" unicode-fonts-lister

step "closing the lister hides it"
probe close "$lister" || fail "could not close the lister"
deadline=$((SECONDS + 10))
while xdotool search --onlyvisible --name "^Unicode Fonts Lister" >/dev/null 2>&1; do
  [ $SECONDS -ge $deadline ] && fail "the lister is still shown"
  sleep 0.1
done
probe exists "$lister" || fail "the lister was unloaded instead of hidden"

step "Tools, Fonts Viewer: the first font's characters"
tools_item 6
viewer=$(window_titled "Font Viewer | ")
edits=$(probe visible-edits "$viewer")
echo "$edits" | grep -q "^[1-9][0-9]* Characters" || fail "no character count: $edits"
screenshot "$(wait_window "$viewer")" fonts-viewer
probe close "$viewer" || fail "could not close the fonts viewer"
wait_gone "$viewer" 10

close_kovira
echo "PASS [$KV_SCENARIO]"
