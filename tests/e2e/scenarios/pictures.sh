#!/usr/bin/env bash
# The pictures of the windows: each clickable one is clicked with the mouse (and one
# is pressed with Enter) and what it opens is checked: the page the shell is handed
# (the prefix's web browser is kvprobe record-open, which writes down the address) or
# the about box. The main window's animated logo takes the typing picture's place with
# the motto and steps its frames only while its page is shown. Screenshots of every
# window with pictures go to the artifacts.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

SITE="https://www.kovira.example/"
OPENED="$KV_TMP/opened.txt"
record_shell_opens "$OPENED"

# pictures TITLE: the PICTURE lines of the window's layout check (the shown pictures).
pictures() { probe layout-check "$1" | grep '^PICTURE ' || true; }

# picture_line TITLE RESOURCE [SECONDS]: the PICTURE line of the shown picture of that
# resource (or of a frame of it: RESOURCE and a number), waiting for it to be shown.
picture_line() {
  local line deadline=$(kv_deadline "${3:-10}")
  until line=$(grep -m1 -E "^PICTURE \"$2[0-9]*\"" <<<"$(pictures "$1")") && [ -n "$line" ]; do
    [ $SECONDS -ge $deadline ] && fail "no picture $2 shown in '$1': $(pictures "$1")"
    sleep 0.2
  done
  echo "$line"
}

# fresh_phase TITLE RESOURCE: the PICTURE line of RESOURCE once it has just come in:
# the main window shows the typing picture and the logo in turn, 10 s each, so an
# action on either waits for the swap that brings it rather than for a time.
fresh_phase() {
  local line deadline=$(kv_deadline 25)
  while text_matches "$(pictures "$1")" "^PICTURE \"$2[0-9]*\""; do
    [ $SECONDS -ge $deadline ] && fail "picture $2 of '$1' never gave way: $(pictures "$1")"
    sleep 0.2
  done
  until line=$(grep -m1 -E "^PICTURE \"$2[0-9]*\"" <<<"$(pictures "$1")"); do
    [ $SECONDS -ge $deadline ] && fail "picture $2 of '$1' did not come back: $(pictures "$1")"
    sleep 0.2
  done
  echo "$line"
}

# stepped LINE: the frames the picture's animation has stepped through.
stepped() { sed -n 's/.* stepped \([0-9]*\).*/\1/p' <<<"$1"; }

# click_picture TITLE RESOURCE: a left click at the centre of the shown picture.
click_picture() { click_line "$(picture_line "$1" "$2")"; }

# click_line LINE: a left click at the centre of the picture of that PICTURE line.
click_line() {
  local x y
  grep -q " clickable 1 " <<<"$1" || fail "the picture is not clickable: $1"
  read -r x y < <(sed -n 's/.* centre \([0-9-]*\),\([0-9-]*\)$/\1 \2/p' <<<"$1")
  xdotool mousemove --sync "$x" "$y" click 1
}

# expect_opened ADDRESS: the shell is handed ADDRESS next (in order, one at a time).
OPEN_COUNT=0
expect_opened() {
  local deadline=$(kv_deadline 15) got
  OPEN_COUNT=$((OPEN_COUNT + 1))
  until [ "$(wc -l <"$OPENED")" -ge "$OPEN_COUNT" ]; do
    [ $SECONDS -ge $deadline ] && fail "the shell was not handed $1; it was handed: $(cat "$OPENED")"
    sleep 0.2
  done
  got=$(sed -n "${OPEN_COUNT}p" "$OPENED")
  [ "$got" = "$1" ] || fail "the shell was handed '$got', expected '$1'"
  step "  the shell was handed $got"
}

# expect_nothing_opened: no address was handed to the shell beyond those expected.
expect_nothing_opened() {
  [ "$(wc -l <"$OPENED")" -eq "$OPEN_COUNT" ] || fail "the shell was handed more: $(cat "$OPENED")"
}

install_copy
write_quiet_settings
start_in_front
probe tab-select "$MAIN_TITLE" 0 >/dev/null || fail "no tab control"

step "main window: the typing pictures and the help picture open their pages"
line=$(fresh_phase "$MAIN_TITLE" KVTYPER)
click_line "$line"
step "  $line"
expect_opened "${SITE}kovira-pp/direct-typing"
window_shot "$xid" "$KV_SCENARIO.main-version"
click_picture "$MAIN_TITLE" KVTYPERKEY
expect_opened "${SITE}kovira-pp/direct-typing"
click_picture "$MAIN_TITLE" KVHELP
expect_opened "${SITE}kovira-pp"

step "main window: Enter on the typing picture opens the page too (keyboard users)"
probe post-keys "$MAIN_TITLE" KoviraPicture 0D >/dev/null || fail "could not press Enter on a picture"
expect_opened "${SITE}kovira-pp/direct-typing"

step "main window: the motto's logo takes the typing picture's place in turn; it opens the motto page"
line=$(fresh_phase "$MAIN_TITLE" KVLOGOANIM)
# At once, while the motto's turn has just begun.
click_line "$line"
expect_opened "${SITE}motto"
# Whenever the logo shows, the motto shows beside it and the typing picture does not.
deadline=$(kv_deadline 25)
until shown=$(pictures "$MAIN_TITLE") && text_has "$shown" '"KVLOGOANIM'; do
  [ $SECONDS -ge $deadline ] && fail "the logo did not come back: $shown"
  sleep 0.2
done
text_has "$shown" '"KVMOTTO"' || fail "the motto does not show beside the logo: $shown"
text_has "$shown" '"KVTYPER"' && fail "the typing picture still shows beside the logo: $shown"

step "main window: the logo is animated"
first=$(stepped "$line")
# (Its turn may end meanwhile: the next one brings it back, 10 s later.)
deadline=$(kv_deadline 25)
until [ "$(stepped "$(picture_line "$MAIN_TITLE" KVLOGOANIM 25)")" -gt "$((first + 2))" ]; do
  [ $SECONDS -ge $deadline ] && fail "the logo does not animate: $(picture_line "$MAIN_TITLE" KVLOGOANIM 25)"
  sleep 0.2
done
window_shot "$xid" "$KV_SCENARIO.main-motto"

step "main window: the logo stands still while another page is shown"
# Its count of frames, read twice while its page is hidden, 20 ticks of the main
# window's timers apart (2 s of its 100 ms watch, in which the logo, shown, steps ten).
hidden_stepped() {
  stepped "$(probe layout-check "$MAIN_TITLE" | grep -E '^HIDDENPICTURE "KVLOGOANIM[0-9]"' || true)"
}
probe tab-select "$MAIN_TITLE" 1 >/dev/null || fail "could not choose another tab"
before=$(hidden_stepped)
[ -n "$before" ] || fail "the logo is not among the hidden pictures: $(said_by probe layout-check "$MAIN_TITLE" | grep PICTURE)"
await "the main window's timers" probe wait-ticks "$MAIN_TITLE" 20 >/dev/null || timed_out "the main window's timers do not fire"
after=$(hidden_stepped)
[ "$after" = "$before" ] || fail "the logo stepped from frame count $before to $after while its page was hidden"
step "  no frame stepped while hidden ($before before, $after after)"
probe tab-select "$MAIN_TITLE" 0 >/dev/null || fail "could not choose the LFKs tab"
# (The motto may have given way to the version meanwhile: the logo then comes back with it.)
deadline=$(kv_deadline 25)
until [ "$(stepped "$(picture_line "$MAIN_TITLE" KVLOGOANIM 25)")" -gt "$after" ]; do
  [ $SECONDS -ge $deadline ] && fail "the logo does not animate again once its page is shown"
  sleep 0.2
done

step "about box: the logo opens the maker's site"
about=$(open_from_menu "About Kovira" "Help|About Kovira") || fail "no about box"
line=$(picture_line "About Kovira" KVLOGO)
grep -q '"KVLOGO" image ' <<<"$line" || fail "the about box's logo: $line"
window_shot "$about" "$KV_SCENARIO.about"
click_picture "About Kovira" KVLOGO
expect_opened "$SITE"
probe close "About Kovira" || fail "could not close the about box"
wait_hidden "About Kovira" 10

step "URL normaliser: the logo opens the motto page"
url=$(open_tool "URL Normalizer" "URL Normalizer | ") || fail "no URL normaliser"
title=$(xdotool getwindowname "$url")
window_shot "$url" "$KV_SCENARIO.url-normaliser"
click_picture "$title" KVLOGOTINY
expect_opened "${SITE}motto"
probe close "$title" || fail "could not close the URL normaliser"
await "window '$title' to go away" probe wait-gone "$title" 10000 || timed_out "the URL normaliser stayed"

step "colouriser: its picture, which opens nothing"
colouriser=$(open_tool "Sanskrit Tamil Colorizer" "Kovira's Sanskrit Tamil Colorizer") || fail "no colouriser"
title=$(xdotool getwindowname "$colouriser")
line=$(picture_line "$title" KVCOLORIZER)
grep -q " clickable 0 " <<<"$line" || fail "the colouriser's picture takes clicks: $line"
window_shot "$colouriser" "$KV_SCENARIO.colouriser"
probe close "$title" || fail "could not close the colouriser"
await "window '$title' to go away" probe wait-gone "$title" 10000 || timed_out "the colouriser stayed"

step "converter: each of its three logos opens the about box"
converter=$(open_tool "Tamil Fonts Converter" "Kovira's Tamil Fonts Converter") || fail "no converter"
title=$(xdotool getwindowname "$converter")
[ "$(pictures "$title" | grep -c '"KVLOGOTINY"')" = 3 ] || fail "the converter shows: $(pictures "$title")"
window_shot "$converter" "$KV_SCENARIO.converter"
logos=$(pictures "$title")
while read -r line; do
  read -r x y < <(sed -n 's/.* centre \([0-9-]*\),\([0-9-]*\)$/\1 \2/p' <<<"$line")
  xdotool mousemove --sync "$x" "$y" click 1
  shown_window "About Kovira" 10 >/dev/null || fail "the logo at $x,$y did not open the about box"
  probe close "About Kovira" || fail "could not close the about box"
  wait_hidden "About Kovira" 10
done <<<"$logos"
expect_nothing_opened
probe close "$title" || fail "could not close the converter"

close_kovira
echo "PASS [$KV_SCENARIO]"
