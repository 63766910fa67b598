#!/usr/bin/env bash
# The Tools menu opens at the first real click on it, and at Alt+T, right after a tool
# window has closed; and an open menu stays open while the main window's version item
# changes its caption (it alternates with the motto every 10 s).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# bar_item_centre CAPTION: "x y", the screen centre of the main window's menu bar item.
bar_item_centre() {
  local line
  line="$(menu_items | awk -F'\t' -v c="$1" '$1 == c { l = $3 } END { print l }')"
  [[ "$line" =~ at=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+) ]] || fail "no menu bar item '$1' with a place: '$line'"
  echo $(((BASH_REMATCH[1] + BASH_REMATCH[3]) / 2)) $(((BASH_REMATCH[2] + BASH_REMATCH[4]) / 2))
}

# bar_captions: the captions of the menu bar's items, joined by '|' (the version item's
# alternates between the version and the motto).
bar_captions() { menu_items | awk -F'\t' 'index($1, "|") == 0 { c = c $1 "|" } END { print c }'; }

# open_and_close_tool: the URL Normalizer from the Tools menu, brought to the front, closed.
open_and_close_tool() {
  local tool_xid tool_title
  tool_xid=$(open_tool "URL Normalizer" "URL Normalizer") || fail "the URL Normalizer did not open"
  tool_title=$(xdotool getwindowname "$tool_xid")
  focus_window "$tool_xid" "$tool_title"
  probe close "$tool_title" || fail "could not close '$tool_title'"
  wait_gone "$tool_title" 10
}

# expect_menu_open HOW: a menu opened at HOW.
expect_menu_open() {
  await "a menu open" probe wait-menu-open 3000 && return 0
  import -window root "$KV_ARTIFACTS/$KV_SCENARIO.no-menu.png" 2>/dev/null || true
  timed_out "no menu opened within $(kv_secs 3) s at $1 right after a tool window closed (Wine's foreground:" \
    "'$(said_by probe foreground)', X focus: '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)')"
}

# close_menu: Escape until the main window has left the menu's loop. (One Escape closes
# the open menu and leaves the menu bar chosen from the keyboard: a click on Tools
# then ends that instead of opening the menu, as it does on a desktop.)
close_menu() {
  local deadline
  deadline=$(kv_deadline 5)
  while probe menu-mode "$MAIN_TITLE"; do
    [ $SECONDS -ge $deadline ] && fail "the menu was still open after Escape for $(kv_secs 5) s"
    press_keys Escape
    sleep 0.2
  done
}

install_copy
write_quiet_settings
start_in_front

step "a click on Tools right after a tool window closed opens the menu"
open_and_close_tool
read -r x y < <(bar_item_centre Tools)
xdo_sync mousemove --sync "$x" "$y"
xdotool click 1
expect_menu_open "a click on Tools"
screenshot "$(x_root_window)" tools-menu-clicked

step "the open menu stays open while the version item changes its caption"
captions=$(bar_captions)
deadline=$(kv_deadline 15)
until [ "$(bar_captions)" != "$captions" ]; do
  [ $SECONDS -ge $deadline ] && fail "the menu bar kept its captions '$captions' for $(kv_secs 15) s"
  probe menu-open || fail "the menu closed before the version item changed its caption"
  sleep 0.5
done
probe menu-open || fail "the open menu closed when the menu bar's captions changed to '$(bar_captions)'"
close_menu

step "Alt+T right after a tool window closed opens the menu"
open_and_close_tool
press_keys alt+t
expect_menu_open "Alt+T"
close_menu

close_kovira
echo "PASS [$KV_SCENARIO]"
