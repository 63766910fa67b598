#!/usr/bin/env bash
# The URL normaliser opens from the Tools menu; an address typed into its upper box
# shows decoded in the lower one; closing the window takes it away.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
start_in_front

step "Tools, URL Normalizer (the last item)"
uxid=$(open_tool "URL Normalizer" "URL Normalizer | ") || fail "the URL normaliser did not open"
title=$(xdotool getwindowname "$uxid")
focus_window "$uxid" "$title"

step "typing a percent-encoded address into the upper box"
answer="$(probe child-rect "$title" richedit50w)" || fail "no input box: $(probe_reason)"
read -r left top right bottom <<<"$answer"
xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
await "the focus at that point" probe wait-focus-at $(((left + right) / 2)) $(((top + bottom) / 2)) 10000 || timed_out "the input box did not take the focus"
type_text 'https://ta.example/%E0%AE%A4%E0%AE%AE%E0%AE%BF%E0%AE%B4%E0%AF%8D'
expected='https://ta.example/தமிழ்'
deadline=$(kv_deadline 10)
until list_has "$(probe visible-edits "$title")" "$expected"; do
  [ $SECONDS -ge $deadline ] && fail "decoded text not shown in $(kv_secs 10) s; boxes: $(said_by probe visible-edits "$title")"
  sleep 0.2
done
screenshot "$uxid" url-normaliser

step "closing the window unloads it"
probe close "$title" || fail "could not close the URL normaliser"
await "window '$title' to go away" probe wait-gone "$title" 10000 || timed_out "the URL normaliser stayed"
close_kovira
echo "PASS [$KV_SCENARIO]"
