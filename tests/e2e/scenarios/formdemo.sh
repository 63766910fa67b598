#!/usr/bin/env bash
# The form runtime's demo form: clicks and typing reach the control models (check box,
# option buttons, text box, list, grid cell edit and grid check box), the models'
# state is saved on request and on close, and a screenshot is kept.
source "$(dirname "$0")/../lib.sh"

state="$KV_BIN/formdemo-state.txt"
layout="$KV_BIN/formdemo-layout.txt"
rm -f "$state" "$layout"

step "start kovira-formdemo.exe"
start_program kovira-formdemo.exe formdemo-state.txt formdemo-layout.txt
pid=$LAST_PID
deadline=$(kv_deadline 30)
until [ -s "$layout" ]; do
  [ $SECONDS -ge $deadline ] && fail "the demo wrote no layout within $(kv_secs 30) s"
  sleep 0.2
done
title="$(sed -n 's/^title //p' "$layout" | tr -d '\r')"
[ -n "$title" ] || fail "the layout names no window title"
xid=$(wait_window "$title")
focus_window "$xid" "$title"

# at NAME [DX DY]: the screen point of a control (its centre, or DX, DY from its corner).
at() {
  local line x y w h
  line="$(grep "^$1 " "$layout")" || fail "no control '$1' in the layout"
  read -r _ x y w h <<<"$line"
  if [ $# -ge 3 ]; then echo "$((x + $2)) $((y + $3))"; else echo "$((x + w / 2)) $((y + h / 2))"; fi
}
# click NAME [DX DY] / double_click NAME [DX DY]: clicks the control, then waits until
# the window under the mouse (the control; for the double click, the grid's cell
# editor) has the keyboard focus, so that the keys that follow reach it.
click() {
  local p
  p=$(at "$@")
  xdo_sync mousemove --sync $p click 1
  await "the focus at that point" probe wait-focus-at $p 10000 || timed_out "$1 did not take the focus after a click"
}
double_click() {
  local p
  p=$(at "$@")
  xdo_sync mousemove --sync $p click --repeat 2 --delay 80 1
  await "the focus at that point" probe wait-focus-at $p 10000 edit || timed_out "$1 did not take the focus after a double click"
}

step "tick the check box, pick the second option"
click chkTick
click optMode2

step "type into the text box"
click txtInput
type_text "hello kovira"

step "choose the second list item with the keyboard"
click lstPlain 20 8
press_keys Down

step "edit grid cell (1,1) in place and tick the check box of row 2"
double_click cell11
type_text "edited"
press_keys Return
click cell23

screenshot "$xid" formdemo

step "save the models' state"
click cmdSave
expect_state() {
  local deadline=$(kv_deadline 10)
  while :; do
    if [ -s "$state" ] && grep -qxF "$1" <(tr -d '\r' <"$state"); then return 0; fi
    [ $SECONDS -ge $deadline ] && fail "state has no line '$1' after $(kv_secs 10) s: $(tr '\n' ';' <"$state" 2>/dev/null)"
    sleep 0.2
  done
}
expect_state "check=1"
expect_state "checkClicks=1"
expect_state "option=2"
expect_state "text=hello kovira"
expect_state "list=1"
expect_state "grid(1,1)=edited"
expect_state "gridEdits=1"
expect_state "grid(2,3)=1"
expect_state "gridChecks=1"
expect_state "gridRows=100001"
expect_state "holderLoaded=1"
expect_state "timerTicking=1"

step "close the demo: it saves again and ends"
rm -f "$state"
xdo_sync mousemove --sync $(at cmdClose) click 1
wait_exit "$pid" 20
expect_state "text=hello kovira"
echo "PASS [$KV_SCENARIO]"
