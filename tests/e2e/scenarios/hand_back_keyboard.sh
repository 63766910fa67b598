#!/usr/bin/env bash
# The front handed back to the hooked application carries the keyboard with it: after
# the OK of "Hook the Typing Window"'s box, and after a click on the floater's row,
# keys the program does not type (Ctrl+A, and plain letters while typing is off) reach
# the application as well as the Tamil it types, without a click into it.
# The program types by sending its text to the window in front; every other key goes
# where the X focus is, which the window manager gave to the box or the floater that
# was clicked: the application must get that too.
# Typing in one application, the installed floater options ("Always on Top",
# "AutoFocus Typing Window"), the test target typed in.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# target_in_front WHAT: the target has the front again, its text box the focus.
target_in_front() {
  await "window '$TARGET_TITLE' in front" probe wait-foreground "$TARGET_TITLE" 5000 ||
    timed_out "$1: the target did not come back to the front (Wine sees: '$(probe foreground || true)')"
  wait_target_focus 5
}

# select_all_and_type KEYS TEXT WHAT: Ctrl+A (which the program does not type) selects the
# target's text, and KEYS typed then replace it: the target holds TEXT.
select_all_and_type() {
  press_keys ctrl+a
  type_text "$1"
  local file="$KV_TMP/expected.txt"
  printf '%s' "$2" >"$file"
  await "the text of the target" probe wait-text "$TARGET_TITLE" "$(win_path "$file")" 10000 >"$KV_TMP/got.txt" &&
    return 0
  import -window root "$KV_ARTIFACTS/$KV_SCENARIO.select-all-failed.png" 2>/dev/null || true
  timed_out "$3: Ctrl+A and '$1' left '$(cat "$KV_TMP/got.txt")' in the target after $(kv_secs 10) s, expected '$2': Ctrl+A went elsewhere" \
    "(X focus: '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)'; Wine's foreground: '$(probe foreground || true)')"
}

install_copy
choose_typing_in_one_application
# The installed floater options, the floater shown at start.
start_with_floater 0 1 0 0 0 0 0 1 1 1

step "the target clicked into: Ctrl+A there selects its text, and the next key replaces it"
start_target
click_to_front "$TARGET_XID" "$TARGET_TITLE"
type_text "abc"
expect_text "$TARGET_TITLE" "abc"
select_all_and_type "d" "d" "with the target clicked into"
target_seen_focused

step "'Hook the Typing Window' ticked in the floater; its box closed with a click on OK"
hook_point=$(floater_option_point $HOOK_OPTION)
read -r hook_x hook_y <<<"$hook_point"
xdotool mousemove "$hook_x" "$hook_y" click 1
box=$(wait_message_box)
text_has "$box" "has been hooked" || fail "not the box of the hook: '$(one_line "$box")'"
read -r left top right bottom < <(probe child-rect "Kovira++" button) || fail "no OK button in the box: $(probe_reason)"
xdotool mousemove "$(((left + right) / 2))" "$(((top + bottom) / 2))" click 1
await "the box to close" probe wait-gone "Kovira++" 5000 || timed_out "the box did not close on the click on OK"
expect_row $ON hooked "after the box"
target_in_front "after the box"

step "after OK, without a click: Tamil typed reaches the target, and so does Ctrl+A"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "dவணக்கம் "
select_all_and_type "a" "அ" "after the box's OK"
screenshot "$(x_root_window)" "$KV_SCENARIO.after-box"

step "a click on the row switches typing off: plain keys reach the target without a click"
click_row
expect_row $OFF off "the click on the row"
target_in_front "after the row click"
type_text "ok"
expect_text "$TARGET_TITLE" "அok"

step "the row clicked again switches typing on: Tamil and Ctrl+A reach the target without a click"
click_row
expect_row $ON on-again "the second click on the row"
target_in_front "after the second row click"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "அokவணக்கம் "
select_all_and_type "a" "அ" "after the row click"
screenshot "$(x_root_window)" "$KV_SCENARIO.end"
close_kovira
echo "PASS [$KV_SCENARIO]"
