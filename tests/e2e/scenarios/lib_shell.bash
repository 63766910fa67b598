# Helpers for the scenarios of the main window. Source after lib.sh.
# Each scenario runs its own copy of Kovira.exe and its data tree, so that it can
# change the settings without touching the build's installed tree.

# install_copy: a fresh install folder in KV_INSTALL.
install_copy() {
  KV_INSTALL="$(mktemp -d "${TMPDIR:-/tmp}/kovira-$KV_SCENARIO.XXXXXX")"
  cp "$KV_BIN/Kovira.exe" "$KV_INSTALL/" || fail "no Kovira.exe in $KV_BIN"
  cp -r "$KV_BIN/Kuvo" "$KV_INSTALL/" || fail "no data tree beside Kovira.exe"
  KV_SETTINGS="$KV_INSTALL/Kuvo/Verur Erirer Ivori/Settings.txt"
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

# settings_text: the settings file as UTF-8 without CR (the installed file is
# UTF-8, the program writes UTF-16 LE; both carry their mark).
settings_text() {
  if [ "$(head -c 2 "$KV_SETTINGS" | od -An -tx1 | tr -d ' ')" = "fffe" ]; then
    tail -c +3 "$KV_SETTINGS" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'
  else
    sed '1s/^\xef\xbb\xbf//' "$KV_SETTINGS" | tr -d '\r'
  fi
}

# start_kovira: starts the copy; KOVIRA_PID is the launcher's pid.
start_kovira() {
  (cd "$KV_INSTALL" && exec "$KV_WINE" ./Kovira.exe </dev/null >>"$KV_ARTIFACTS/$KV_SCENARIO.wine.log" 2>&1) &
  KV_PIDS+=($!)
  KOVIRA_PID=$!
}

# close_kovira: closes the main window and waits for the program to end.
close_kovira() {
  probe close "$MAIN_TITLE" || fail "could not close the main window"
  wait_exit "$KOVIRA_PID" 20
  wait_gone "$MAIN_TITLE"
}

# wait_message_box: waits for a message box of the program and prints its texts.
wait_message_box() {
  local secs="${1:-20}" deadline=$((SECONDS + ${1:-20}))
  until probe exists "Kovira++" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && fail "no message box of Kovira++ within ${secs} s"
    sleep 0.1
  done
  dialog_text "Kovira++"
}

remove_install() { [ -n "${KV_INSTALL:-}" ] && rm -rf "$KV_INSTALL"; }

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

# colour_centre PNG HEX: "x y", the centre of the pixels of that colour; nothing when none.
colour_centre() {
  convert "$1" txt:- 2>/dev/null |
    awk -F'[,: ]+' -v c="#$2" 'index($0, c) { x += $1; y += $2; n++ } END { if (n) printf "%d %d\n", x / n, y / n }'
}

# window_shot XID NAME: a PNG of the window into the artefacts folder; a window
# that has only just come up may need a moment.
window_shot() {
  local tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    import -window "$1" "$KV_ARTIFACTS/$2.png" 2>/dev/null && [ -s "$KV_ARTIFACTS/$2.png" ] && return 0
    sleep 0.5
  done
  fail "screenshot $2 failed"
}

# click_to_front XID TITLE: a click in the window's lower right corner brings it
# to the front (for the test target: the caret goes to the end of its text).
click_to_front() {
  local tries WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  for tries in 1 2 3 4 5; do
    xdotool mousemove --window "$1" "$((WIDTH - 10))" "$((HEIGHT - 10))" click 1
    probe wait-foreground "$2" 2000 && { sleep 0.3; return 0; }
  done
  fail "window '$2' did not come to the front (Wine sees: '$(probe foreground || true)')"
}
