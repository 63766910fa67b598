#!/usr/bin/env bash
# The font viewers from the Tools menu: the Unicode fonts lister scans the installed
# fonts and lists the Tamil ones, and only hides when closed; the fonts viewer lists
# the characters of the first font and closes.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
start_in_front

step "Tools, Unicode Fonts Viewer: the scan lists the Tamil fonts"
lister_xid=$(open_tool "Unicode Fonts Viewer" "Unicode Fonts Lister | ") || fail "no Unicode Fonts Lister window"
lister=$(xdotool getwindowname "$lister_xid")
texts=$(dialog_text "$lister")
text_matches "$texts" "^Tamil Unicode fonts = [1-9]" || fail "no Tamil fonts listed: $texts"
text_matches "$texts" "^ Total fonts \(incl\. all styles\) = [1-9]" || fail "no styles counted: $texts"
screenshot "$lister_xid" unicode-fonts-lister

step "closing the lister hides it"
probe close "$lister" || fail "could not close the lister"
# Whether the window is still there is Wine's to tell, once it has taken the close in; the
# screen only shows it is no longer mapped. A probe that gives no answer fails the
# scenario with its reason (await); its "no" names the state it saw.
await "the lister hidden" probe wait-hidden "$lister" 10000 >"$KV_TMP/state.txt" || true
state="$(cat "$KV_TMP/state.txt")"
case "$state" in
  hidden) ;;
  gone) fail "the lister was unloaded instead of hidden ($(said_by program_state))" ;;
  shown) fail "the lister was still shown $(kv_secs 10) s after it was closed" ;;
  *) timed_out "the probe named no state of the lister: '$state' ($(said_by program_state))" ;;
esac
wait_hidden "$lister" 10

step "Tools, Fonts Viewer: the first font's characters"
viewer_xid=$(open_tool "Fonts Viewer" "Font Viewer | ") || fail "no Font Viewer window"
viewer=$(xdotool getwindowname "$viewer_xid")
edits=$(probe visible-edits "$viewer")
text_matches "$edits" "^[1-9][0-9]* Characters" || fail "no character count: $edits"
screenshot "$viewer_xid" fonts-viewer
probe close "$viewer" || fail "could not close the fonts viewer"
wait_gone "$viewer" 10

close_kovira
echo "PASS [$KV_SCENARIO]"
