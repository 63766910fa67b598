#!/usr/bin/env bash
# The word processor's document window is told from its dialogs and from other
# programs by process name and window class; the global hotkey reaches the
# main window's switch, which gives the focus back to the window it came from.
source "$(dirname "$0")/../lib.sh"

focus_probe() { helper_call "$KV_BIN/kvfocusprobe.exe" "$@" | tr -d '\r'; }

# expect_word_target TITLE XID EXPECTED: focuses the window and checks the detection's answer.
expect_word_target() {
  local title="$1" xid="$2" expected="$3" got
  focus_window "$xid" "$title"
  got="$(focus_probe word-target)" || fail "kvfocusprobe word-target failed: $(probe_reason)"
  step "'$title': $got"
  [ "${got%% *}" = "$expected" ] || fail "word target for '$title' is '$got' (expected $expected)"
}

step "the stand-in word processor: a document window and a dialog"
start_program winword.exe /dialog
WORD_XID=$(wait_window "Kovira Fake Word")
DIALOG_XID=$(wait_window "Kovira Fake Word Dialog")
expect_word_target "Kovira Fake Word" "$WORD_XID" 1
expect_word_target "Kovira Fake Word Dialog" "$DIALOG_XID" 0

step "another program's edit control is no document"
start_target
expect_word_target "$TARGET_TITLE" "$TARGET_XID" 0

step "the global hotkey reaches the switch, and the focus comes back"
start_program kvfocusprobe.exe hotkey-host
HOST_PID=$LAST_PID
wait_window "Kovira Hotkey Host" >/dev/null
focus_window "$TARGET_XID" "$TARGET_TITLE"
press_keys ctrl+shift+k
wait_window "Kovira Hotkey Host - switches 1" 20 >/dev/null
await "window '$TARGET_TITLE' in front" probe wait-foreground "$TARGET_TITLE" 5000 || timed_out "the focus stayed with '$(said_by probe foreground)' after the switch"
type_text "ok"
expect_text "$TARGET_TITLE" "ok"
grep -q "switch took the focus" "$KV_ARTIFACTS/$KV_SCENARIO.wine.log" \
  || step "note: the switch could not take the focus on this desktop"

step "a second hotkey from the word processor's document returns there"
focus_window "$WORD_XID" "Kovira Fake Word"
press_keys ctrl+shift+k
wait_window "Kovira Hotkey Host - switches 2" 20 >/dev/null
await "window 'Kovira Fake Word' in front" probe wait-foreground "Kovira Fake Word" 5000 || timed_out "the focus stayed with '$(said_by probe foreground)' after the second switch"
got="$(focus_probe word-target)"
[ "${got%% *}" = 1 ] || fail "after the switch the document is no word target: '$got'"
screenshot "$WORD_XID" word-target
echo "PASS [$KV_SCENARIO]"
