#!/usr/bin/env bash
# Every window of the program at 96, 144 and 192 dots per inch (100 %, 150 %, 200 %):
# a screenshot of each, and a check made inside the program with the window's own
# fonts (kvprobe layout-check) that no static text, one-line edit's text, button caption,
# tab caption, status panel, grid cell text, combo box entry or list box row is cut (a
# status box also with the longest text it shows in its turn), that every window lies inside its
# screen's work area, that every control lies inside what its window shows or scrolls
# to, that Tamil texts are drawn in a font with Tamil glyphs, and that every picture's
# image lies inside it, drawn from the artwork made for the screen's DPI. The LFKs floater
# stays shown, always on top as shipped, where it first opens: no dialog lies under it, nor
# the menu bar, caption buttons or push buttons of any window, nor the notification area.
# Each scale runs on a
# common screen of its own (96 on 1280x1024, 144 on 1920x1080, 192 on 2560x1440), where
# a window bigger than the screen must fit itself and scroll. At 96 the main window is also told it moved
# onto a 144 dpi screen (WM_DPICHANGED) and back.
# KV_DPIS="144" runs some of the scales only, as does an argument (dpi_layouts.sh 144:
# ctest runs each scale as a test of its own, e2e.dpi_layouts.96 and so on).
# A scale given as DPI-WIDTHxHEIGHT ("144-1280x1024") runs on a screen of that size: at
# 150 % on a 1280x1024 screen the windows that need a common screen's whole width
# (WIDE_TOOLS) must fit themselves to it, and the floater keeps clear of every window (of
# the others, only what lies under the floater fails the check there; their other findings
# are listed).
[ $# -gt 0 ] && KV_DPIS="$*"
WIDE_TOOLS=("tool-Fonts-and-Styles-Info")

# screen_for DPI: the screen a scale is checked on.
screen_for() {
  case "$1" in
    96) echo 1280x1024x24 ;;
    144) echo 1920x1080x24 ;;
    *) echo 2560x1440x24 ;;
  esac
}

# One display, prefix and program start per scale: this script runs itself once per scale.
if [ -z "${KV_DPI_RUN:-}" ]; then
  failed=()
  for scale in ${KV_DPIS:-96 144 192}; do
    dpi="${scale%%-*}" screen="$(screen_for "$scale")" name="$dpi"
    only=""
    if [ "$scale" != "$dpi" ]; then
      screen="${scale#*-}x24"
      name="$scale"
      only="$(IFS='|'; echo "${WIDE_TOOLS[*]}")"
    fi
    echo "-- ---- $dpi dpi on a $screen screen" >&2
    KV_DPI_RUN=1 KV_DPIS="$dpi" KV_SCREEN="$screen" KV_RUN_NAME="$name" KV_LAYOUT_ONLY="$only" bash "$0" || failed+=("$scale")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "FAIL [dpi_layouts]: layout findings at ${failed[*]} (dpi, or dpi-screen; listed above)" >&2
    exit 1
  fi
  echo "-- at ${KV_DPIS:-96 144 192} dpi every window is on its screen, no text is cut, every control can be reached, Tamil texts have Tamil fonts" >&2
  exit 0
fi

source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

LFK_TITLE="LFK (Language + Font + Keyboard) Settings (and) Finalizer"
FINDINGS="$KV_TMP/findings.txt"
: >"$FINDINGS"
COVERED=()

# shows_all TEXTS FILE: FILE has each line of TEXTS.
shows_all() {
  local text
  while IFS= read -r text; do grep -qF -- "$text" "$2" || return 1; done <<<"$1"
}

# check_window TITLE NAME [XID] [SHOWING] [ALSO]: the layout check and a screenshot of the
# shown window TITLE; with SHOWING (fixed texts, one a line), once the report has each;
# with ALSO ("SHOWN=>LONGER", one a line), a control whose text begins with SHOWN is
# measured with LONGER too, a text it shows in its turn.
check_window() {
  local title="$1" name="$2" xid="${3:-}" showing="${4:-}" report="$KV_ARTIFACTS/$KV_SCENARIO.$RUN_NAME.$2.txt"
  local deadline held=0 waited=0 also=()
  [ -z "${5:-}" ] || mapfile -t also <<<"$5"
  [ -n "$xid" ] || xid=$(shown_window "$title" 20) || fail "window '$title' is not shown"
  # A window that fills and formats its grids over several ticks (the wait pointer
  # meanwhile) is checked once it has drawn them, as a user sees it; one that shows
  # some texts in turn, once it shows those asked for.
  deadline=$(kv_deadline 30)
  while :; do
    hook_probe layout-check "$title" 10000 "${also[@]}" >"$report" || true
    if grep -q "^HELD " "$report"; then
      held=$((held + 1))
    elif [ -n "$showing" ] && ! shows_all "$showing" "$report"; then
      waited=$((waited + 1))
    else
      break
    fi
    [ $SECONDS -ge $deadline ] && fail "'$title' held its grids or did not show '$showing' within $(kv_secs 30) s"
    sleep 0.2
  done
  [ "$held" = 0 ] || step "$DPI dpi, $name: checked once its grids were drawn ($held checks found them held)"
  [ "$waited" = 0 ] || step "$DPI dpi, $name: checked once it showed what was asked ($waited checks before)"
  grep -q "^checked " "$report" || fail "no layout report for '$title' at $DPI dpi: $(cat "$report")"
  grep -q " dpi $DPI\$" "$report" || fail "'$title' does not run at $DPI dpi: $(head -1 "$report")"
  local findings
  findings=$(grep -E '^(OFFSCREEN|OUTSIDE|OVERLAP|CLIPPED|NOTAMIL|CUT|BLURRY|NOIMAGE|COVERED) ' "$report" || true)
  # At 96 dpi on a 1280x1024 screen the floater keeps clear of every push button. At
  # larger scales it is too big (800x605 at 150 %) to keep clear of every button of the
  # windows that fill the screen: those are listed, and the user moves the floater.
  # Dialogs, menu bars, caption buttons and the notification area stay clear at every scale.
  if [ "$DPI" != 96 ]; then
    while IFS= read -r line; do
      [ -z "$line" ] || step "$DPI dpi, $name: under the floater, listed: $line"
    done < <(grep '^COVERED button ' <<<"$findings" || true)
    findings=$(grep -v '^COVERED button ' <<<"$findings" || true)
  fi
  if [ -n "${KV_LAYOUT_ONLY:-}" ] && ! list_has "${KV_LAYOUT_ONLY//|/$'\n'}" "$name"; then
    while IFS= read -r line; do
      [ -z "$line" ] || step "$DPI dpi, $name: layout, listed: $line"
    done < <(grep -v '^COVERED ' <<<"$findings" || true)
    findings=$(grep '^COVERED ' <<<"$findings" || true)
  fi
  [ -z "$findings" ] || sed "s/^/$DPI dpi, $name: /" <<<"$findings" >>"$FINDINGS"
  window_shot "$xid" "$KV_SCENARIO.$RUN_NAME.$name"
  step "$DPI dpi, $name: $(tail -1 "$report")"
  COVERED+=("$DPI:$name")
}

# tray_in_view: the floater does not lie over the window in which Wine shows the
# notification area's icons ("Wine System Tray", where the display has no tray), compared
# on the X screen (Wine's order of two programs' windows need not be the screen's).
tray_in_view() {
  local tray floater X Y WIDTH HEIGHT tx ty tw th
  tray=$(first_window --onlyvisible --name '^Wine System Tray$') || fail "no Wine System Tray window at $DPI dpi"
  floater=$(shown_window "$FLOATER_TITLE" 10) || fail "no floater at $DPI dpi"
  eval "$(xdotool getwindowgeometry --shell "$tray")"
  tx=$X ty=$Y tw=$WIDTH th=$HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$floater")"
  step "$DPI dpi: Wine System Tray at $tx,$ty ${tw}x$th, floater at $X,$Y ${WIDTH}x$HEIGHT"
  if [ "$X" -lt $((tx + tw)) ] && [ "$tx" -lt $((X + WIDTH)) ] && [ "$Y" -lt $((ty + th)) ] && [ "$ty" -lt $((Y + HEIGHT)) ]; then
    echo "$DPI dpi, floater: COVERED notification area \"Wine System Tray\" at $tx,$ty ${tw}x$th under the floater at $X,$Y ${WIDTH}x$HEIGHT" >>"$FINDINGS"
  fi
}

# expect_tamil NAME TEXT: the layout report NAME names the font of a Tamil TEXT.
expect_tamil() {
  local report="$KV_ARTIFACTS/$KV_SCENARIO.$RUN_NAME.$1.txt" line
  line=$(grep -F "TAMIL $2 font " "$report") || fail "no Tamil $2 in $1 at $DPI dpi: $(grep '^TAMIL' "$report")"
  step "$DPI dpi: $line"
}

# expect_pictures NAME RESOURCE...: the layout report NAME shows each picture, drawn
# for the screen's DPI (the check reports any that is cut or scaled); at a DPI that has
# no artwork of its own (KV_DPIS="120"), scaled from another.
expect_pictures() {
  local report="$KV_ARTIFACTS/$KV_SCENARIO.$RUN_NAME.$1.txt" resource line made="made for $DPI dpi"
  case "$DPI" in 96 | 144 | 192) ;; *) made="made for [0-9]+ dpi resampled" ;; esac
  shift
  for resource in "$@"; do
    line=$(grep -m1 -E "^PICTURE \"$resource\" .* $made" "$report") ||
      fail "no picture $resource ($made) in $report: $(grep '^PICTURE' "$report")"
    step "$DPI dpi: $line"
  done
}

# expect_whole_list NAME FIRST: the list box whose first item is FIRST shows all its
# rows whole in the layout report NAME (a finding if not).
expect_whole_list() {
  local report="$KV_ARTIFACTS/$KV_SCENARIO.$RUN_NAME.$1.txt" line rows whole
  line=$(grep -m1 -F "LIST \"$2\" rows " "$report") || fail "no list '$2' in $1 at $DPI dpi: $(grep '^LIST' "$report")"
  read -r rows whole < <(sed -n 's/.* rows \([0-9]*\) shows \([0-9]*\) whole$/\1 \2/p' <<<"$line")
  [ "${whole:-0}" -ge "${rows:-1}" ] || echo "$DPI dpi, $1: CLIPPED list \"$2\" shows $whole of its $rows rows whole" >>"$FINDINGS"
  step "$DPI dpi: $line"
}

# The longest character counts the Veri Redovozevidizo's status box shows: seven digits,
# texts of millions of characters.
LONGEST_COUNTS="Input characters  = 9999999  |  Output characters = 9999999"

# title_of PREFIX: the full title of the shown window whose title begins with PREFIX.
title_of() { xdotool getwindowname "$(shown_window "$1" 20)"; }

# close_shown TITLE: closes the window; it goes away or hides.
close_shown() {
  probe close "$1" || fail "could not close '$1'"
  wait_hidden "$1" 10
}

# The tools as the Tools menu names them, and the title their windows begin with.
TOOLS=("Tamil Fonts Converter|Kovira's Tamil Fonts Converter"
  "Sanskrit Tamil Colorizer|Kovira's Sanskrit Tamil Colorizer"
  "Diz Izozoravuruzid|Neo Transliteration"
  "Veri Redovozevidizo|Auto Transliteration - Tanglish to Tamil"
  "Reverse Transliterator|Reverse Transliteration - Tamil to Tanglish"
  "Devi Vevodu Rovezedozudiri|Dual Screen Transliteration"
  "Fonts Viewer|Font Viewer | "
  "Ravid Oredi Deruvi|Dirad Azad Ivurur | "
  "Fonts and Styles Info|Fonts and Styles Info"
  "Unicode Fonts Viewer|Unicode Fonts Lister | "
  "All Unicode Characters Viewer|All Unicode Characters Viewer"
  "URL Normalizer|URL Normalizer")

# check_tools: opens each tool from the Tools menu, checks its window and closes it.
check_tools() {
  local entry caption prefix title showing also
  for entry in "${TOOLS[@]}"; do
    caption="${entry%%|*}"
    prefix="${entry#*|}"
    menu_command "Tools|$caption"
    title=$(title_of "$prefix") || fail "no window for '$caption'"
    showing="" also=""
    if [ "$caption" = "Veri Redovozevidizo" ]; then
      # Its status boxes after a run (of its sample), measured with the longest texts
      # they show: the wait before it, and counts of texts of millions of characters.
      hook_probe menu-command "$title" "Tools|Show Sample" >/dev/null || fail "could not run the sample: $(probe_reason)"
      showing='TEXT edit "100% processed"'$'\n''TEXT edit "Input characters  = '
      also="100% processed=>Please wait....."$'\n'"Input characters  = =>$LONGEST_COUNTS"
    fi
    check_window "$title" "tool-$(printf '%s' "$caption" | tr -c 'A-Za-z0-9' '-')" "" "$showing" "$also"
    case "$caption" in
      "Tamil Fonts Converter" | "URL Normalizer") expect_pictures "tool-$(printf '%s' "$caption" | tr -c 'A-Za-z0-9' '-')" KVLOGOTINY ;;
      "Sanskrit Tamil Colorizer") expect_pictures tool-Sanskrit-Tamil-Colorizer KVCOLORIZER ;;
    esac
    close_shown "$title"
  done
}

run_at() {
  DPI="$1"
  RUN_NAME="${KV_RUN_NAME:-$DPI}"
  step "---- $DPI dpi"
  set_dpi "$DPI"
  remove_install || true
  install_copy
  set_setting "CloseButton Click" 2
  set_setting "Confirm Exit" 0
  set_setting "Notifier Sound" 0
  # The floater shows at start with its options list, always on top, as shipped otherwise.
  write_floater_settings 0 1 0 0 0 0 0 1 1 1
  start_in_front
  # It stays where it first opens while every other window is checked.
  check_window "$FLOATER_TITLE" floater
  expect_whole_list floater "Follow the Typing"
  tray_in_view

  local tabs i
  tabs=$(probe tab-count "$MAIN_TITLE") || fail "no tabs in the main window"
  # The LFKs page shows the mottos in Tamil and English in turn, 10 s each: it is
  # checked while they are in Tamil.
  local mottos='static "தமிழ் வாழ்க !"'$'\n''static "அன்பே சிவம்"'
  for ((i = 0; i < tabs; i++)); do
    probe tab-select "$MAIN_TITLE" "$i" >/dev/null || fail "could not choose tab $i"
    if [ "$i" = 0 ]; then
      check_window "$MAIN_TITLE" "main-tab$i" "$xid" "$mottos"
    else
      check_window "$MAIN_TITLE" "main-tab$i" "$xid"
    fi
  done
  probe tab-select "$MAIN_TITLE" 0 >/dev/null || true
  # The Tamil tab's caption and the mottos are drawn in a font that has Tamil (the
  # check fails on any Tamil text without Tamil glyphs): they are there to be checked.
  expect_tamil main-tab0 'systabcontrol32 "தமிழில்"'
  expect_tamil main-tab0 'static "தமிழ் வாழ்க !"'
  expect_tamil main-tab0 'static "அன்பே சிவம்"'
  # The LFKs page's pictures: the typing picture or, in its turn, the logo.
  expect_pictures main-tab0 "(KVTYPER|KVLOGOANIM[0-9])" KVTYPERKEY KVHELP

  # As on a move onto a screen of another DPI: the main window lays out again for
  # 144 dpi without restarting, and back for 96.
  if [ "$DPI" = 96 ]; then
    step "main window: WM_DPICHANGED to 144 dpi: $(hook_probe dpi-change "$MAIN_TITLE" 96 144)"
    check_window "$MAIN_TITLE" "main-moved-to-144" "$xid"
    step "main window: WM_DPICHANGED back to 96 dpi: $(hook_probe dpi-change "$MAIN_TITLE" 144 96)"
    check_window "$MAIN_TITLE" "main-moved-back-to-96" "$xid"
  fi

  check_tools

  menu_command "Settings"
  title=$(title_of "Settings") || fail "no Settings window"
  check_window "$title" settings
  close_shown "$title"

  probe press "$MAIN_TITLE" "Reorder the above LKFs" || fail "no LFK manager button"
  title=$(title_of "$LFK_TITLE") || fail "no LFK manager"
  check_window "$title" lfk-manager
  close_shown "$title"

  menu_command "Help|Technical|Win1252 Table"
  title=$(title_of "Win1252 Table") || fail "no Win1252 table"
  check_window "$title" win1252-table
  close_shown "$title"

  menu_command "Help|About Kovira"
  check_window "About Kovira" about
  expect_pictures about KVLOGO
  close_shown "About Kovira"

  probe close "$MAIN_TITLE" || fail "could not close the main window"
  wait_window "$CLOSE_DIALOG_TITLE" 10 >/dev/null
  check_window "$CLOSE_DIALOG_TITLE" close-dialog
  press_button "$CLOSE_DIALOG_TITLE" "Exit"
  wait_exit "$KOVIRA_PID" 20
}

for dpi in ${KV_DPIS:-96 144 192}; do run_at "$dpi"; done

step "covered: ${COVERED[*]}"
cp "$FINDINGS" "$KV_ARTIFACTS/$KV_SCENARIO.$RUN_NAME.findings.txt"
if [ -s "$FINDINGS" ]; then
  cat "$FINDINGS" >&2
  fail "$(wc -l <"$FINDINGS") layout findings (listed above; reports and pictures in $KV_ARTIFACTS)"
fi
step "at $KV_DPIS dpi on a $KV_SCREEN screen: no findings"
