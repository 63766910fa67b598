#!/usr/bin/env bash
# Typing in one application: ticking the floater's "Hook the Typing Window" minimises the
# main window. One show/hide click on the tray icon then shows it, restored and in front,
# as it shows a hidden one; the next click hides it.
# The click is the left one as shipped; with "middle" as argument (tray_after_hook.sh
# middle) the setting "Left click starts or stops typing, middle click shows or hides" is
# chosen and the middle click is the one.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

button=1 click_name="left" single_click=0 shots="$KV_SCENARIO"
if [ "${1:-}" = middle ]; then
  button=2 click_name="middle" single_click=1 shots="$KV_SCENARIO.middle"
fi

# expect_main_state STATE WHAT: Wine keeps the main window in STATE ("normal", "minimized", "hidden").
expect_main_state() {
  await "the main window $1" probe wait-state "$MAIN_TITLE" "$1" 10000 >"$KV_TMP/state.txt" ||
    timed_out "$2: the main window is '$(cat "$KV_TMP/state.txt")', not '$1' after $(kv_secs 10) s"
}

start_typing_in_one_application "TrayIcon SingleClick" "$single_click"
[ "$(setting_value "TrayIcon SingleClick")" = "$single_click" ] ||
  fail "the click setting is '$(setting_value "TrayIcon SingleClick")', not '$single_click'"
wait_shown "$MAIN_TITLE"
start_target

step "'Hook the Typing Window' ticked with the target in front: the main window is minimised"
hook_target_from_floater
expect_main_state minimized "after the hook"
screenshot "$(x_root_window)" "$shots.hooked"

step "one $click_name click on the tray icon shows it, restored and in front"
click_tray_icon "$button"
expect_main_state normal "after one $click_name click"
wait_shown "$MAIN_TITLE" 10
await "window '$MAIN_TITLE' in front" probe wait-foreground "$MAIN_TITLE" 5000 ||
  timed_out "the main window is shown but not in front (Wine sees: '$(said_by probe foreground)')"
screenshot "$(x_root_window)" "$shots.shown"

step "the next $click_name click hides it"
# A click a few pixels away from the last one is never taken for its second click.
click_tray_icon "$button" 1 6
expect_main_state hidden "after the next $click_name click"
wait_hidden "$MAIN_TITLE" 10

close_kovira
echo "PASS [$KV_SCENARIO${1:+ $1}]"
