#!/usr/bin/env bash
# The font viewers from the Tools menu: the Unicode fonts lister scans the installed
# fonts and lists the Tamil ones, and only hides when closed; the fonts viewer lists
# the characters of the first font and closes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# shown_title PREFIX: the title of a shown window whose title begins with PREFIX, or nothing.
shown_title() {
  local id pattern
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
  id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1) || true
  [ -n "$id" ] && xdotool getwindowname "$id"
}

# open_tool DOWNS PREFIX: chooses the Tools menu's item after that many Down keys and
# prints the title of the window that opens (PREFIX...); a menu key lost to the
# desktop is given a second try.
open_tool() {
  local tries deadline title i keys=()
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  for tries in 1 2; do
    focus_window "$xid" "$MAIN_TITLE"
    press_keys alt+t
    sleep 0.3
    press_keys "${keys[@]}" Return
    deadline=$((SECONDS + 20))
    while [ $SECONDS -lt $deadline ]; do
      title=$(shown_title "$2") && { echo "$title"; return 0; }
      sleep 0.2
    done
    press_keys Escape Escape
  done
  fail "no window titled '$2...' opened"
}

install_copy
start_kovira
xid=$(wait_window "$MAIN_TITLE")
focus_window "$xid" "$MAIN_TITLE"

step "Tools, Unicode Fonts Viewer: the scan lists the Tamil fonts"
lister=$(open_tool 9 "Unicode Fonts Lister | ")
texts=$(dialog_text "$lister")
echo "$texts" | grep -q "^Tamil Unicode fonts = [1-9]" || fail "no Tamil fonts listed: $texts"
echo "$texts" | grep -q "^ Total fonts (incl. all styles) = [1-9]" || fail "no styles counted: $texts"
screenshot "$(wait_window "$lister")" unicode-fonts-lister

step "closing the lister hides it"
probe close "$lister" || fail "could not close the lister"
wait_hidden "$lister" 10
probe exists "$lister" || fail "the lister was unloaded instead of hidden"

step "Tools, Fonts Viewer: the first font's characters"
viewer=$(open_tool 6 "Font Viewer | ")
edits=$(probe visible-edits "$viewer")
echo "$edits" | grep -q "^[1-9][0-9]* Characters" || fail "no character count: $edits"
screenshot "$(wait_window "$viewer")" fonts-viewer
probe close "$viewer" || fail "could not close the fonts viewer"
wait_gone "$viewer" 10

close_kovira
echo "PASS [$KV_SCENARIO]"
