# Helpers of the scenarios that drive Kovira++ against the stand-in word processor.

# (run and expect_dump, the stand-in's document form, are in lib.sh.)

# write_converter_settings FROM TO UNI NONUNI PLAIN: the converter's stored list
# choices, which its window applies when it opens.
write_converter_settings() {
  printf 'Tamil Fonts Converter settings\r\n`````From Index\r\n%s\r\n`````To Index\r\n%s\r\n`````Uni Index\r\n%s\r\n`````NonUni Index\r\n%s\r\n`````IrRiRee Form\r\n0\r\n`````Plain Text\r\n%s\r\n`````Vowel Signs\r\n0\r\n`````Quotes Format\r\n1\r\n' \
    "$1" "$2" "$3" "$4" "$5" >"$KV_INSTALL/Kuvo/Tamil Fonts Converter/Settings.txt"
}

# answer_box TEXT BUTTON [SECONDS]: waits for the program's message box that
# holds TEXT, presses BUTTON and waits until that box has gone.
answer_box() {
  local text="$1" button="$2" deadline=$(kv_deadline ${3:-20}) shown
  until await "a message box saying '$text'" probe dialog-text "Kovira++" >"$KV_TMP/box.txt" &&
    shown="$(cat "$KV_TMP/box.txt")" && text_has "$shown" "$text"; do
    [ $SECONDS -lt $deadline ] || timed_out "no message box saying '$text' within $(kv_secs ${3:-20}) s (last: '${shown:-none}')"
    sleep 0.1
  done
  step "box: $(head -c 100 <<<"$shown" | tr '\n' ' ') -> $button"
  press_button "Kovira++" "$button"
  deadline=$(kv_deadline 10)
  while await "the box saying '$text' to go away" probe dialog-text "Kovira++" >"$KV_TMP/box.txt" &&
    shown="$(cat "$KV_TMP/box.txt")" && text_has "$shown" "$text"; do
    [ $SECONDS -lt $deadline ] || timed_out "the box saying '$text' stayed for $(kv_secs 10) s"
    sleep 0.1
  done
}

# open_converter: the converter window from the Tools menu; sets CONV_XID and CONV_TITLE.
open_converter() {
  CONV_XID=$(open_tool "Tamil Fonts Converter" "Kovira's Tamil Fonts Converter") || fail "the converter did not open"
  CONV_TITLE=$(xdotool getwindowname "$CONV_XID")
}

# close_converter: closes the converter window (its choices are saved; the
# next opening applies the stored ones again).
close_converter() {
  probe close "$CONV_TITLE" || fail "could not close the converter"
  wait_hidden "$CONV_TITLE" 10
}

# wait_converted [SECONDS]: waits until the converter's progress label tells the
# conversion's end (rule by rule through another process takes a while).
wait_converted() {
  local deadline=$(kv_deadline ${1:-150}) shown=""
  until await "the conversion's end" probe dialog-text "$CONV_TITLE" >"$KV_TMP/progress.txt" &&
    shown="$(cat "$KV_TMP/progress.txt")" && text_has "$shown" "100% Completed. Time taken = "; do
    [ $SECONDS -lt $deadline ] || timed_out "the conversion did not end within $(kv_secs ${1:-150}) s: $(one_line "$shown")"
    sleep 0.2
  done
}

# word_shot NAME: the stand-in's window in front, then its screenshot.
word_shot() {
  focus_window "$WORD_XID" "$WORD_TITLE"
  screenshot "$WORD_XID" "$1"
}
