# Helpers for the scenarios of the main window. Source after lib.sh.
# Each scenario runs its own copy of Kovira++.exe and its data tree, so that it can
# change the settings without touching the build's installed tree.

# The LFKs floater: its title, the places of two options in its options list, and the
# colours of the "Selected" cell of the LFK in use: green while typing is on, red while it is off
# (or paused, in one application).
FLOATER_TITLE="Lfks Floater"
HOOK_OPTION=6
AUTOFOCUS_OPTION=7
ON=00C000 OFF=FF0000

# install_copy: a fresh install folder in KV_INSTALL. The data tree comes from the
# sources, so that nothing a test left in the build's tree can leak into a scenario.
# With KV_INSTALL_DIR set (a freshly unpacked release, Kovira++.exe beside Kuvo\), the
# scenario runs that folder in place and leaves it where it is.
install_copy() {
  if [ -n "${KV_INSTALL_DIR:-}" ]; then
    KV_INSTALL="$KV_INSTALL_DIR"
    KV_KEEP_INSTALL=1
    [ -f "$KV_INSTALL/Kovira++.exe" ] || fail "no Kovira++.exe in $KV_INSTALL"
    [ -d "$KV_INSTALL/Kuvo" ] || fail "no data tree in $KV_INSTALL"
    KV_SETTINGS="$KV_INSTALL/Kuvo/Verur Erirer Ivori/Settings.txt"
    return 0
  fi
  # Inside the scenario's own folder, which its reaper removes whatever way it ends.
  KV_INSTALL="$(mktemp -d "$KV_TMP/install.XXXXXX")"
  cp "$KV_BIN/Kovira++.exe" "$KV_INSTALL/" || fail "no Kovira++.exe in $KV_BIN"
  cp -r "$(dirname "${BASH_SOURCE[0]}")/../../../data/Kuvo" "$KV_INSTALL/" || fail "no data tree in the sources"
  # The glyph lister is built with the program, not kept with the data: without it the
  # Ravid Oredi Deruvi says it cannot list a font's characters beyond the BMP.
  if [ -f "$KV_BIN/$KV_GLYPH_LISTER" ]; then
    mkdir -p "$KV_INSTALL/${KV_GLYPH_LISTER%/*}" && cp "$KV_BIN/$KV_GLYPH_LISTER" "$KV_INSTALL/$KV_GLYPH_LISTER" ||
      fail "could not copy the glyph lister"
  fi
  KV_SETTINGS="$KV_INSTALL/Kuvo/Verur Erirer Ivori/Settings.txt"
}

# make_renamed_font SOURCE TARGET FAMILY: a copy of the TrueType font SOURCE whose name
# table calls it FAMILY (Regular), as a font renamed by its maker is: the glyphs stay.
make_renamed_font() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
source, target, family = sys.argv[1], sys.argv[2], sys.argv[3]
data = bytearray(open(source, "rb").read())
def checksum(table):
    table = table + b"\0" * (-len(table) % 4)
    return sum(struct.unpack(f">{len(table) // 4}L", table)) & 0xFFFFFFFF
names = [(1, family), (2, "Regular"), (3, family), (4, family), (6, family)]
records, strings = [], b""
for platform, encoding, language, codec in ((1, 0, 0, "mac_roman"), (3, 1, 0x409, "utf-16-be")):
    for name_id, text in names:
        encoded = text.encode(codec)
        records.append(struct.pack(">6H", platform, encoding, language, name_id, len(encoded), len(strings)))
        strings += encoded
table = struct.pack(">3H", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings
data += b"\0" * (-len(data) % 4)
offset = len(data)
data += table
for i in range(struct.unpack(">H", data[4:6])[0]):
    at = 12 + 16 * i
    if data[at:at + 4] == b"name":
        data[at + 4:at + 16] = struct.pack(">3L", checksum(table), offset, len(table))
open(target, "wb").write(data)
PY
}

# write_settings KEY VALUE ...: the main window's settings file with these keys,
# as the program writes it (UTF-16 LE with mark, CR LF).
write_settings() {
  {
    printf 'Settings of Kovira++\r\n'
    while [ $# -ge 2 ]; do printf '`````%s\r\n%s\r\n' "$1" "$2"; shift 2; done
    printf '`````TopTool Fixed\r\n0\r\n'
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$KV_SETTINGS"
}

# write_quiet_settings [KEY VALUE]...: typing in one application and off at start, no
# hotkey to collide with the desktop's, the first tool in the top-tool combo; then any
# further pairs.
write_quiet_settings() {
  write_settings "Fast Editing" 0 "Present Hotkey" None "Include Hotkeys" 0 "Global Typing" 0 "Instant Typing" 0 \
    "TopTool Selected" 1 "$@"
}

# set_setting KEY VALUE: changes one value of the installed settings file in place.
set_setting() {
  local key="$1" value="$2" tmp
  grep -q "^\`\`\`\`\`$key"$'\r'"\$" "$KV_SETTINGS" || fail "no key '$key' in the settings file"
  tmp="$(mktemp)"
  awk -v k="\`\`\`\`\`$key" -v v="$value" 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
    { if (take) { print v; take = 0; next } print; if ($0 == k) take = 1 }' "$KV_SETTINGS" >"$tmp"
  mv "$tmp" "$KV_SETTINGS"
}

# settings_text: the settings file as UTF-8 without CR (the installed file is
# UTF-8, the program writes UTF-16 LE; both carry their mark).
settings_text() {
  if [ "$(head -c 2 "$KV_SETTINGS" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
    tail -c +3 "$KV_SETTINGS" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'
  else
    sed '1s/^\xef\xbb\xbf//' "$KV_SETTINGS" | tr -d '\r'
  fi
}

# setting_value KEY: the stored value of KEY (empty when the file has no KEY).
setting_value() {
  settings_text | awk -v k="\`\`\`\`\`$1" 'take { print; take = 0 } $0 == k { take = 1 }'
}

# wait_setting KEY VALUE [SECONDS]: waits until KEY is stored as VALUE (the program
# writes its settings as they change: a stored value shows a click was handled).
wait_setting() {
  local deadline
  deadline=$(kv_deadline "${3:-10}")
  until [ "$(setting_value "$1" 2>/dev/null)" = "$2" ]; do
    [ $SECONDS -ge $deadline ] &&
      fail "'$1' was not stored as '$2' within $(kv_secs "${3:-10}") s (stored: '$(setting_value "$1" 2>/dev/null)')"
    sleep 0.1
  done
}

# write_lfk_list LFK...: the finalized LFK list with these LFKs on the hotkey digits
# 1, 2, ... in this order, as the LFK manager writes it (UTF-16 LE with mark, CR LF,
# the count ends the file without a line break).
write_lfk_list() {
  local lfk n=0
  {
    for lfk in "$@"; do printf '%s %s\r\n' "$lfk" "$((++n))"; done
    printf '%s' "$#"
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$KV_INSTALL/Kuvo/Verur Erirer Ivori/inps/Settings-Lfks-Finalized.txt"
}

# set_dpi DPI: Wine's screen resolution for the programs started from now on.
set_dpi() { kv_set_dpi "$1" || fail "could not set LogPixels"; }

# choose_typing_in_one_application: the installed settings with typing in one
# application chosen, as a user leaves them.
choose_typing_in_one_application() {
  settings_text | awk 'prev == "`````Global Typing" { $0 = "0" } { printf "%s\r\n", $0; prev = $0 }' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$KV_SETTINGS.new" && mv "$KV_SETTINGS.new" "$KV_SETTINGS"
  [ "$(setting_value "Global Typing")" = 0 ] || fail "could not choose typing in one application"
}

# start_kovira [NAME=VALUE]...: starts the copy, with these variables in its
# environment; KOVIRA_PID is the launcher's pid.
start_kovira() {
  [ -n "${KV_BUILD_SAID:-}" ] || { step "program: $KV_INSTALL/Kovira++.exe, $(pe_build "$KV_INSTALL/Kovira++.exe")"; KV_BUILD_SAID=1; }
  (cd "$KV_INSTALL" && exec env "$@" "$KV_WINE" ./Kovira++.exe </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  KOVIRA_PID=$!
}

# start_typing_with LFK: starts the copy (install_copy) with its installed settings (typing
# in all applications, PrtScr and a digit choose an LFK) and LFK alone in its LFK list;
# the test target in front, and typing switched on with LFK as a user does: PrtScr 1.
start_typing_with() {
  write_lfk_list "$1"
  start_kovira
  wait_window "$MAIN_TITLE" >/dev/null
  start_target
  step "PrtScr 1: typing on with $1"
  hotkey_switch 1 " $1 "
}

# start_in_front: starts the program and brings its main window forward; xid is the
# main window.
start_in_front() {
  start_kovira
  xid=$(wait_window "$MAIN_TITLE")
  focus_window "$xid" "$MAIN_TITLE"
}

# shown_window PREFIX [SECONDS]: prints the id of a shown window whose title begins
# with PREFIX, waiting up to SECONDS (default: one look); false when there is none.
shown_window() {
  local pattern id deadline
  deadline=$(kv_deadline "${2:-0}")
  pattern=$(title_pattern "$1")
  while :; do
    id=$(first_window --onlyvisible --name "$pattern") && { echo "$id"; return 0; }
    if [ $SECONDS -ge $deadline ]; then
      [ "${2:-0}" = 0 ] || step "no window titled '$1...' within $(kv_secs "${2:-0}") s (shown: '$(shown_titles)')"
      return 1
    fi
    sleep 0.2
  done
}

# menu_command PATH: chooses the main window's menu item PATH ("Tools|URL Normalizer",
# captions joined by '|') by posting the item's own WM_COMMAND to the window, so it
# does not matter which window Wine gives the keyboard focus.
menu_command() {
  hook_probe menu-command "$MAIN_TITLE" "$1" >/dev/null ||
    fail "could not choose the menu item '$1' of the main window (the menu waited for up to $(kv_secs 10) s): $(probe_reason)"
}

# menu_items: the main window's menu items, one "path<TAB>id<TAB>flags" line each.
menu_items() { hook_probe menu "$MAIN_TITLE"; }

# wait_menu_item PATH [SECONDS]: waits until the main window's menu has an item PATH
# (a caption that tells a state, such as "'Stop' Global Typing").
wait_menu_item() {
  await "the menu item '$1'" hook_probe wait-menu "$MAIN_TITLE" "$1" "$(( ${2:-10} * 1000 ))" >"$KV_TMP/menu.txt" &&
    return 0
  timed_out "no menu item '$1' within $(kv_secs "${2:-10}") s; the menu: $(cut -f1 <"$KV_TMP/menu.txt" | tr '\n' ';')"
}

# open_from_menu PREFIX PATH: chooses the menu item PATH and prints the id of the window
# it opens, whose title begins with PREFIX.
open_from_menu() {
  menu_command "$2"
  shown_window "$1" 20
}

# open_tool CAPTION PREFIX: the Tools menu's item CAPTION, as open_from_menu.
open_tool() { open_from_menu "$2" "Tools|$1"; }

# open_word_pad: opens the word-at-a-time pad from the Tools menu, brings it to the
# front and clicks into its text; sets PAD_XID and PAD_TITLE.
open_word_pad() {
  PAD_XID=$(open_tool "Diz Izozoravuruzid" "Neo Transliteration") || fail "the pad did not open from the Tools menu"
  PAD_TITLE=$(xdotool getwindowname "$PAD_XID")
  focus_window "$PAD_XID" "$PAD_TITLE"
  xdotool mousemove --window "$PAD_XID" 300 120 click 1
}

# expect_pad TEXT: polls until the pad's text, line breaks (CR LF or CR) as LF, equals TEXT.
expect_pad() {
  local got="" deadline
  deadline=$(kv_deadline 10)
  while :; do
    got="$({ await "the pad's text" probe gettext "$PAD_TITLE" || true; } | sed 's/\r$//' | tr '\r' '\n'; echo x)"
    got="${got%x}"
    [ "$got" = "$1" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "the pad shows '$got' after $(kv_secs 10) s, expected '$1'"
    sleep 0.2
  done
}

# close_kovira: closes the main window and waits for the program to end. When the
# close button asks first (the installed settings do), the answer is "Exit".
close_kovira() {
  probe close "$MAIN_TITLE" || fail "could not close the main window: $(probe_reason)"
  local deadline
  deadline=$(kv_deadline 5)
  while kill -0 "$KOVIRA_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    if await "the question on closing" probe exists "$CLOSE_DIALOG_TITLE" >/dev/null; then
      press_button "$CLOSE_DIALOG_TITLE" "Exit"
      break
    fi
    sleep 0.2
  done
  wait_exit "$KOVIRA_PID" 20
  wait_gone "$MAIN_TITLE"
}
CLOSE_DIALOG_TITLE="Exit"
NOTE_TITLE="Kovira++ Notification"

# note_seconds N: the notes' time on the screen ("Note Seconds") for a scenario that must
# see a note of N seconds on a quiet machine: scaled by KV_SLOW, within the setting's
# choices (up to 10).
note_seconds() {
  local secs
  secs=$(kv_secs "$1")
  echo $((secs > 10 ? 10 : secs))
}

# note_text: the text of the program's note window (empty when there is none yet).
note_text() { probe gettext "$NOTE_TITLE" 2>/dev/null | tr '\r' '\n' || true; }

# wait_note TEXT [SECONDS]: waits until the note window's text holds TEXT.
wait_note() {
  await "the note to say '$1'" probe wait-contains "$NOTE_TITLE" "$1" "$(( ${2:-10} * 1000 ))" >/dev/null ||
    timed_out "the note does not say '$1' after $(kv_secs "${2:-10}") s: '$(one_line "$(said_by note_text)")'" \
      "(shown: '$(shown_titles)'; the test target holds '$(one_line "$(said_by read_text "$TARGET_TITLE" 2>/dev/null)")')"
}

# hotkey_switch DIGIT TEXT: PrtScr and DIGIT, then waits until the note that the switch
# shows says TEXT ("Hindi Typing ON", "Tamil Typing OFF"): it is shown once the switch
# is done. The note's old text is wiped first, so that only this switch can match.
hotkey_switch() {
  probe settext "$NOTE_TITLE" "" 2>/dev/null || true
  press_keys Print "$1"
  wait_note "$2"
}

# program_state: whether the copy start_kovira started still runs and has its main
# window, for a failure's message (a window that went away with its program was not closed).
program_state() {
  if ! kill -0 "$KOVIRA_PID" 2>/dev/null; then
    echo "the program has ended: see $KV_ARTIFACTS/$KV_SCENARIO.wine.log"
  elif probe exists "$MAIN_TITLE"; then
    echo "the program runs, its main window is there"
  else
    echo "the program runs, its main window is gone"
  fi
}

# is_shown TITLE: true while a window with exactly TITLE is mapped on the screen.
is_shown() {
  local pattern
  pattern=$(exact_title_pattern "$1")
  first_window --onlyvisible --name "$pattern" >/dev/null
}

# wait_shown TITLE [SECONDS] / wait_hidden TITLE [SECONDS]
wait_shown() {
  local deadline
  deadline=$(kv_deadline "${2:-20}")
  until is_shown "$1"; do
    [ $SECONDS -ge $deadline ] && fail "window '$1' was not shown within $(kv_secs "${2:-20}") s (shown: '$(shown_titles)')"
    sleep 0.2
  done
}
wait_hidden() {
  local deadline
  deadline=$(kv_deadline "${2:-20}")
  while is_shown "$1"; do
    [ $SECONDS -ge $deadline ] && fail "window '$1' still shown after $(kv_secs "${2:-20}") s"
    sleep 0.2
  done
}

# click_tray_icon BUTTON [N [DX]]: clicks the N-th icon (from 1) of Wine's own tray
# window, where the icons stand when no desktop tray runs; DX pixels right of its centre.
# That window is an ordinary one to the window manager, which may stack another over it
# (a desktop's tray panel stays on top): it is brought up until the point is its own.
click_tray_icon() {
  local button="$1" n="${2:-1}" dx="${3:-0}" id x y w h size px py frame deadline
  deadline=$(kv_deadline 10)
  id=$(wait_window "Wine System Tray" 20)
  read -r x y w h < <(window_box "$id")
  size=$h  # the icons are square, one beside the other
  px=$((x + (n - 1) * size + size / 2 + dx))
  py=$((y + h / 2))
  frame=$(x_frame "$id")
  timeout "$(kv_secs 5)" xdotool mousemove --sync "$px" "$py" || true
  until [ "$(window_at_pointer)" = "$((frame))" ]; do
    [ $SECONDS -ge $deadline ] && fail "the tray window stays covered at $px,$py for $(kv_secs 10) s (under the pointer: $(window_at_pointer))"
    timeout "$(kv_secs 5)" xdotool windowactivate --sync "$id" 2>/dev/null || true
    sleep 0.05
  done
  xdotool click "$button"
}

# wait_message_box: waits for a message box of the program and prints its texts.
wait_message_box() {
  local secs="${1:-20}"
  await "a message box of Kovira++" probe wait-exists "Kovira++" "$((secs * 1000))" ||
    timed_out "no message box of Kovira++ within $(kv_secs "$secs") s (shown: '$(shown_titles)')"
  dialog_text "Kovira++"
}

remove_install() {
  if [ -n "${KV_INSTALL:-}" ] && [ -z "${KV_KEEP_INSTALL:-}" ]; then rm -rf "$KV_INSTALL"; fi
}

# start_typing_in_one_application [KEY VALUE]...: a fresh copy with typing in one
# application, no hotkey, and the floater shown at start with its options; the pairs
# are numbered settings (the Settings window's, after "TopTool Fixed"). Starts it;
# floater_xid is the floater's window.
start_typing_in_one_application() {
  install_copy
  write_quiet_settings
  while [ $# -ge 2 ]; do
    printf '`````%s\r\n%s\r\n' "$1" "$2" | iconv -f UTF-8 -t UTF-16LE >>"$KV_SETTINGS"
    shift 2
  done
  write_floater_settings 0 0 0 0 0 0 0 0 1 1
  start_kovira
  wait_window "$MAIN_TITLE" >/dev/null
  floater_xid=$(wait_window "$FLOATER_TITLE")
}

# wait_target_focus [SECONDS]: waits until the test target's text box has the focus.
wait_target_focus() {
  local tx ty tw th
  read -r tx ty tw th < <(window_box "$TARGET_XID")
  await "the focus in the target's text box" probe wait-focus-at $((tx + tw / 2)) $((ty + th / 2)) "$(( ${1:-10} * 1000 ))" ||
    timed_out "the target's text box did not get the focus within $(kv_secs "${1:-10}") s (Wine sees: '$(said_by probe foreground)')"
}

# target_seen_focused: waits until the test target's text box has the focus and the main
# window's watch timer has run since (it learns from that timer which application is in
# front, and which window of it typing goes to).
target_seen_focused() {
  wait_target_focus
  await "the main window's timer" probe wait-ticks "$MAIN_TITLE" 2 10000 ||
    timed_out "the main window's timer did not fire twice within $(kv_secs 10) s"
}

# hook_target_from_floater: ticks the floater's "Hook the Typing Window" with the test
# target in front and waits until the hooked target is in front again. The program
# learns which application was last in front from its main window's watch
# timer, which takes an application only once its thread has a focused window: the
# option is clicked once the target's text box has the focus and that timer has run.
hook_target_from_floater() {
  target_seen_focused
  local point hook_x hook_y
  point=$(floater_option_point $HOOK_OPTION)
  read -r hook_x hook_y <<<"$point"
  xdotool mousemove "$hook_x" "$hook_y" click 1
  await "the hooked target in front" probe wait-foreground "$TARGET_TITLE" 5000 ||
    timed_out "the hooked target did not come to the front (Wine sees: '$(said_by probe foreground)')"
}

# floater_option_point N: "x y", the screen point of the floater's option N (from 0), once
# its options list is there (it comes a moment after the floater's window). Call it as
# point=$(floater_option_point N): its failure then ends the scenario.
floater_option_point() {
  local deadline
  deadline=$(kv_deadline 10)
  until await "the floater's options list" probe check-item-point "$FLOATER_TITLE" "$1" >"$KV_TMP/point.txt"; do
    [ $SECONDS -lt "$deadline" ] || timed_out "no options list in the floater within $(kv_secs 10) s"
    sleep 0.2
  done
  cat "$KV_TMP/point.txt"
}

# write_floater_settings V1 .. V10: "Settings - Floater.txt" with these ten values
# (the ticks of the nine options, then whether the options list shows).
write_floater_settings() {
  local i=0 v
  {
    printf '\xef\xbb\xbfSettings of the LFKs floater'
    for v in "$@"; do
      i=$((i + 1))
      printf '\r\n`````Option %s\r\n%s' "$i" "$v"
    done
  } >"$KV_INSTALL/Kuvo/Verur Erirer Ivori/Settings - Floater.txt"
}

# start_with_floater V1 .. V10: "Settings - Floater.txt" with these values (the floater
# shown at start: V9 1), the program started; floater_xid is the floater's window and
# cell_x cell_y the "Selected" cell of the starting row, painted switched off (red).
start_with_floater() {
  write_floater_settings "$@"
  start_kovira
  wait_window "$MAIN_TITLE" >/dev/null
  floater_xid=$(wait_window "$FLOATER_TITLE")
  read -r cell_x cell_y < <(wait_colour "$floater_xid" "$KV_SCENARIO.start" $OFF) ||
    fail "the starting row is not painted switched off"
}

# colour_centre PNG HEX: "x y", the centre of the pixels of that colour; nothing when none.
colour_centre() {
  convert "$1" txt:- 2>/dev/null |
    awk -F'[,: ]+' -v c="#$2" 'index($0, c) { x += $1; y += $2; n++ } END { if (n) printf "%d %d\n", x / n, y / n }'
}

# wait_colour XID NAME HEX [SECONDS]: takes pictures of the window (NAME.png) until one
# shows that colour, and prints the colour's centre "x y"; false when none did. A
# repaint can lag behind a click on a loaded machine.
wait_colour() { wait_colours "$1" "$2" "$3" "" "${4:-10}"; }

# wait_colours XID NAME HEX ABSENT [SECONDS]: as wait_colour, until a picture shows HEX
# and not the colour ABSENT (none when empty).
wait_colours() {
  local at deadline
  deadline=$(kv_deadline "${5:-10}")
  while :; do
    window_shot "$1" "$2"
    at=$(colour_centre "$KV_ARTIFACTS/$2.png" "$3")
    if [ -n "$at" ] && { [ -z "$4" ] || [ -z "$(colour_centre "$KV_ARTIFACTS/$2.png" "$4")" ]; }; then
      echo "$at"
      return 0
    fi
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# record_shell_opens FILE: from now on every web address the shell is asked to open is
# written to FILE, one per line, in place of starting a browser (kvprobe record-open is
# made the prefix's program for http and https).
record_shell_opens() {
  local scheme
  : >"$1"
  for scheme in http https; do
    "$KV_WINE" reg add "HKCR\\$scheme\\shell\\open\\command" /ve /f \
      /d "\"$(win_path "$KV_BIN/kvprobe.exe")\" record-open \"$(win_path "$1")\" \"%1\"" >/dev/null 2>&1 ||
      fail "could not make kvprobe the web browser"
  done
}

# click_to_front XID TITLE: a click in the window's lower right corner brings it
# to the front (for the test target: the caret goes to the end of its text).
# Five clicks, each followed by a wait of 2 s for the front: their deadline bounds
# each call within them as well (KV_CALL_DEADLINE).
click_to_front() {
  local tries WIDTH HEIGHT deadline
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  deadline=$(kv_deadline 25)
  local KV_CALL_DEADLINE=$deadline
  : >"$KV_AWAIT_REASON" # the time-out below quotes these waits' answer, none other
  for tries in 1 2 3 4 5; do
    [ $SECONDS -lt $deadline ] || break
    [ "$tries" -gt 1 ] && step "retry: the click did not bring '$2' to the front (Wine sees: '$(said_by probe foreground)')"
    xdotool mousemove --window "$1" "$((WIDTH - 10))" "$((HEIGHT - 10))" click 1
    await "window '$2' in front" probe wait-foreground "$2" 2000 && return 0
  done
  KV_CALL_DEADLINE="" # (the message's own call is not cut short)
  timed_out "window '$2' did not come to the front within $(kv_secs 25) s (Wine sees: '$(said_by probe foreground)')"
}

# tray_menu_exit: opens the tray menu with a right click on the main icon and clicks
# its last item, "Exit".
tray_menu_exit() {
  local before after menu="" deadline x y w h
  before=$(x_search --onlyvisible --name '.*' | sort)
  click_tray_icon 3
  deadline=$(kv_deadline 5)
  while [ $SECONDS -lt "$deadline" ]; do
    after=$(x_search --onlyvisible --name '.*' | sort)
    for menu in $(comm -13 <(echo "$before") <(echo "$after")); do
      [ -z "$(xdotool getwindowname "$menu" 2>/dev/null)" ] && break  # a menu has no title
      menu=""
    done
    [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] || fail "the tray menu did not open within $(kv_secs 5) s (shown: '$(shown_titles)')"
  read -r x y w h < <(window_box "$menu")
  timeout "$(kv_secs 5)" xdotool mousemove --sync $((x + 20)) $((y + h - 8)) || true
  xdotool click 1
}
