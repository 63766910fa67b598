#!/usr/bin/env bash
# The main icon stands in the notification area; with the left click set to show
# or hide, a click hides the main window and the next one brings it back.
# With a DPI as argument (tray_icon.sh 144: 150 %), the language indicator at that
# scale instead: drawn pixel for pixel from its icon's picture for the scale's small-icon
# size (a 16-colour picture of 24 pixels came out with its bottom quarter in stripes).
# Wine's desktop process draws the tray at the screen resolution it started with: the
# session starts with the scale (the DPI set later reaches the program only).
if [ $# -gt 0 ]; then KV_DPI="$1"; fi
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

# indicator_at_scale DPI: typing on in all applications with the Tamil LFK shows its
# indicator; the tray is looked at until the indicator's picture for the scale's
# small-icon size stands in it as it is.
indicator_at_scale() {
  local dpi="$1" size index picture tray shot deadline found=""
  size=$((16 * dpi / 96))
  index=$(icon_index "$size")
  # The icon's picture made for this size, as its file holds it.
  picture="$KV_TMP/indicator-$size.png"
  /usr/bin/convert "$KV_ROOT/resources/tray/tam_global.ico[$index]" -alpha off "$picture" ||
    fail "no picture $index in the indicator's icon"
  [ "$(identify -format '%w' "$picture")" = "$size" ] || fail "the indicator's picture $index is not $size pixels wide"

  set_dpi "$dpi"
  write_settings "Present Hotkey" "Ctrl+Alt+K" "Include Hotkeys" 0 "Global Typing" 1 "Instant Typing" 0 \
    "Notifier Sound" 0
  start_kovira
  wait_window "$MAIN_TITLE" >/dev/null
  wait_menu_item "'Start' Global Typing"
  step "$dpi dpi: the hotkey switches typing on; the Tamil indicator joins the main icon"
  press_keys ctrl+alt+k
  wait_menu_item "'Stop' Global Typing"
  tray=$(wait_window "Wine System Tray" 20)
  shot="tray-$dpi-dpi"
  # The pixels of the picture that differ from the tray where it matches best ("N @ X,Y"):
  # none once the indicator is drawn as it is.
  deadline=$(kv_deadline 10)
  until [[ "$found" =~ ^0\ @\ [0-9]+,[0-9]+$ ]]; do
    [ $SECONDS -ge $deadline ] &&
      fail "the tray at $dpi dpi does not show the indicator's $size-pixel picture as it is within" \
        "$(kv_secs 10) s (differing pixels at its best place: $found); see $KV_ARTIFACTS/$shot.png"
    sleep 0.2
    xdotool windowraise "$tray" 2>/dev/null || true
    window_shot "$tray" "$shot"
    found=$(/usr/bin/compare -metric AE -fuzz 6% -dissimilarity-threshold 1000000 -subimage-search \
      "$KV_ARTIFACTS/$shot.png" "$picture" null: 2>&1 || true)
  done
  step "$dpi dpi: the indicator's $size-pixel picture stands in the tray as it is (at ${found#0 @ }):" \
    "$KV_ARTIFACTS/$shot.png"
  close_kovira
}

# icon_index SIZE: the place of the indicator icons' picture of SIZE pixels in their
# files (16 colours at 16 pixels, then 32 bits at 20, 24 and 32).
icon_index() {
  case "$1" in
    16) echo 0 ;;
    20) echo 1 ;;
    24) echo 2 ;;
    32) echo 3 ;;
    *) fail "the indicator's icons have no picture of $1 pixels" ;;
  esac
}

install_copy
if [ $# -gt 0 ]; then
  indicator_at_scale "$1"
  echo "PASS [$KV_SCENARIO $1]"
  exit 0
fi

set_setting "TrayIcon SingleClick" 0
set_setting "CloseButton Click" 0
set_setting "Notifier Sound" 0
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
wait_shown "$MAIN_TITLE"

step "the main icon is in the tray"
wait_window "Wine System Tray" 20 >/dev/null

step "a left click hides the main window"
click_tray_icon 1
wait_hidden "$MAIN_TITLE" 10

step "the next left click shows it again"
# A click a few pixels away from the last one is never taken for its second click.
click_tray_icon 1 1 6
wait_shown "$MAIN_TITLE" 10

close_kovira
echo "PASS [$KV_SCENARIO]"
