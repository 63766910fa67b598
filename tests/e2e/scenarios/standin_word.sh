#!/usr/bin/env bash
# The stand-in word processor: a document loaded with its runs reads back
# exactly; a second process finds it as the running "Word.Application" and
# reads it through the object model; typed keys, Unicode input and Backspace
# go in at the caret, a click moves the caret; planted faults throw, answer
# with the wrong type, or end the process.
source "$(dirname "$0")/../lib.sh"

# expect_state PATTERN: the stand-in's state line (kvword state) matches PATTERN.
expect_state() {
  local got
  got="$(kvword state)" || fail "no state"
  [[ "$got" =~ $1 ]] || fail "state '$got' does not match '$1'"
}

step "a malformed document file stops the start with the reason"
printf 'run\ttext=a\tcolour=1\n' >"$KV_TMP/bad-start.txt"
status=0
"$KV_WINE" "$KV_BIN/winword.exe" /load "$(win_path "$KV_TMP/bad-start.txt")" </dev/null 2>"$KV_TMP/start-err.txt" || status=$?
[ "$status" = 3 ] || fail "a malformed document file ended the start with status $status"
grep -q 'line 1: unknown field "colour"' "$KV_TMP/start-err.txt" || fail "no reason given: '$(cat "$KV_TMP/start-err.txt")'"

step "a TSCII document in two runs (one bold) and an Arial run, loaded at start-up"
{ run TSC_Paranar 1 $'\xc2\xaa\xc2\xb8'; run TSC_Paranar 0 $'\xc2\xa6\xc2\xa9\\r'; run Arial 0 'Arial text'; } >"$KV_TMP/doc1.txt"
start_word /load "$(win_path "$KV_TMP/doc1.txt")"
expect_dump "$KV_TMP/doc1.txt"
screenshot "$WORD_XID" standin-word-loaded

step "a second process finds it as Word.Application and reads it by the object model"
got="$(kvword get ActiveDocument.Content.Text)" || fail "Content.Text could not be read"
[ "$got" = $'\xc2\xaa\xc2\xb8\xc2\xa6\xc2\xa9\rArial text' ] || fail "Content.Text is '$got'"
[ "$(kvword get Documents.Count)" = 1 ] || fail "Documents.Count is not 1"
[ "$(kvword get ActiveWindow.Selection.Range.Start)" = 0 ] || fail "the caret is not at the start"

step "Replace All as the converter runs it: a font condition, the replacement's font and language"
kvword put ScreenUpdating False || fail "ScreenUpdating could not be switched off"
expect_state "screenupdating=0"
[ "$(kvword replace-all content $'\xc2\xaa' $'\xe0\xae\x95' font=TSC_Paranar replacementfont=Latha language=1033 \
  matchcase=True)" = True ] || fail "Replace All found nothing"
[ "$(kvword replace-all content $'\xc2\xaa' x font=Nonesuch)" = False ] || fail "a font no text has matched"
{ run Latha 1 $'\xe0\xae\x95' '' 1033; run TSC_Paranar 1 $'\xc2\xb8'; run TSC_Paranar 0 $'\xc2\xa6\xc2\xa9\\r'; run Arial 0 'Arial text'; } >"$KV_TMP/replaced.txt"
expect_dump "$KV_TMP/replaced.txt"
expect_state "undo=[1-9]"
kvword get ActiveDocument.UndoClear >/dev/null || fail "UndoClear failed"
expect_state "undo=0"
kvword select 0 2 || fail "select failed"
[ "$(kvword replace-all selection '[!a]' '^^' wildcards=True wrap=0)" = True ] || fail "wildcard Replace All found nothing"
{ run Latha 1 '^' '' 1033; run TSC_Paranar 1 '^'; run TSC_Paranar 0 $'\xc2\xa6\xc2\xa9\\r'; run Arial 0 'Arial text'; } >"$KV_TMP/wildcards.txt"
expect_dump "$KV_TMP/wildcards.txt"
kvword put ScreenUpdating True || fail "ScreenUpdating could not be switched on"
screenshot "$WORD_XID" standin-word-replaced

step "a document loaded while it runs replaces the first; closing it leaves no document"
{ run Latha 0 'ab'; run Arial 1 'cd'; } >"$KV_TMP/doc2.txt"
kvword load "$(win_path "$KV_TMP/doc2.txt")" || fail "load failed"
expect_dump "$KV_TMP/doc2.txt"
kvword close-all || fail "close-all failed"
[ "$(kvword get Documents.Count)" = 0 ] || fail "Documents.Count is not 0 after closing"
if kvword get ActiveDocument.Content.Text 2>"$KV_TMP/err.txt"; then fail "ActiveDocument answered with no document open"; fi
grep -q "no document is open" "$KV_TMP/err.txt" || fail "no document: '$(cat "$KV_TMP/err.txt")'"
printf 'run\ttext=broken\tbold=2\n' >"$KV_TMP/bad.txt"
if kvword load "$(win_path "$KV_TMP/bad.txt")" 2>"$KV_TMP/err.txt"; then fail "a malformed document loaded"; fi
grep -q "line 1: a flag must be 0 or 1" "$KV_TMP/err.txt" || fail "malformed document: '$(cat "$KV_TMP/err.txt")'"

step "keys go in at the caret: typed letters, Unicode input and Backspace"
kvword load "$(win_path "$KV_TMP/doc2.txt")" || fail "load failed"
kvword select 2 2 || fail "select failed"
focus_window "$WORD_XID" "$WORD_TITLE"
type_text "xy"
press_keys BackSpace
probe sendinput --hex 0B95 || fail "Unicode input could not be sent"
{ run Latha 0 $'abx\xe0\xae\x95'; run Arial 1 'cd'; } >"$KV_TMP/typed.txt"
expect_dump "$KV_TMP/typed.txt"
[ "$(kvword get Selection.Previous.Text)" = $'\xe0\xae\x95' ] || fail "the character before the caret is not the typed one"

step "a click moves the caret: to the start of the line"
answer="$(probe child-rect "$WORD_TITLE" _WwG)" || fail "no document window: $(probe_reason)"
read -r left top right bottom <<<"$answer"
xdotool mousemove $((left + 3)) $((top + 15)) click 1
deadline=$(kv_deadline 10)
until text_has "$(await "the caret at the click" kvword state)" "selection=0,0"; do
  [ $SECONDS -lt $deadline ] || timed_out "the click did not move the caret within $(kv_secs 10) s: $(said_by kvword state)"
  sleep 0.1
done
type_text "Z"
{ run Latha 0 $'Zabx\xe0\xae\x95'; run Arial 1 'cd'; } >"$KV_TMP/clicked.txt"
expect_dump "$KV_TMP/clicked.txt"
screenshot "$WORD_XID" standin-word-typed

step "planted faults: a throwing member, a wrong type, a process that ends mid-run"
kvword fault Text throw 1 || fail "fault failed"
if kvword get ActiveDocument.Content.Text 2>"$KV_TMP/err.txt"; then fail "the planted throw did not throw"; fi
grep -q "A planted fault in Text" "$KV_TMP/err.txt" || fail "throw: '$(cat "$KV_TMP/err.txt")'"
kvword fault Count wrongtype 1 || fail "fault failed"
if kvword get Documents.Count 2>"$KV_TMP/err.txt"; then fail "the wrong type was taken for a number"; fi
kvword fault Text none 0 || fail "fault failed"
[ "$(kvword get Documents.Count)" = 1 ] || fail "Documents.Count after clearing the faults"
kvword fault Content exit 2 || fail "fault failed"
kvword get ActiveDocument.Content.Start >/dev/null || fail "the first call after the exit fault failed"
if kvword get ActiveDocument.Content.Start 2>"$KV_TMP/err.txt"; then fail "the process did not end at the second call"; fi
wait_exit "$WORD_PID" 10
if await "the word processor's end" kvword wait-running 0; then fail "an ended word processor still runs"; fi
echo "PASS [$KV_SCENARIO]"
