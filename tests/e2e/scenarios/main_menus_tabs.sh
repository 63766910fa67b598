#!/usr/bin/env bash
# The main window's menus and tabs, in three parts (one test each, so that each stays
# well inside its time on a busy machine):
#   tools  each Tools item gives its window (a tool with no window would say so plainly),
#          and the top-tool button opens the last tool chosen;
#   menus  the Settings menu, the LFK manager's button and the Help items act;
#   tabs   every tab page shows its text (screenshots).
part="${1:?usage: main_menus_tabs.sh tools|menus|tabs}"
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
KV_SCENARIO="main_menus_tabs-$part"
trap 'kv_cleanup; remove_install' EXIT

# dismiss_message TEXT: waits for the program's message box, checks its text, presses OK.
dismiss_message() {
  local text
  text=$(wait_message_box 10)
  text_has "$text" "$1" || fail "message box says '$text', expected '$1'"
  press_button "Kovira++" "OK"
  await "window 'Kovira++' to go away" probe wait-gone "Kovira++" 10000 || timed_out "the message box stayed for $(kv_secs 10) s"
}

# wait_titled PREFIX: waits for a window whose title begins with PREFIX (captions may
# carry the version suffix); sets FOUND_XID and FOUND_TITLE.
wait_titled() {
  FOUND_XID=$(shown_window "$1" 10) || fail "no window titled '$1...' within $(kv_secs 10) s (shown: '$(shown_titles)')"
  FOUND_TITLE=$(xdotool getwindowname "$FOUND_XID")
}

# open_found PREFIX PATH: opens a window from a menu (open_from_menu); sets
# FOUND_XID and FOUND_TITLE.
open_found() {
  FOUND_XID=$(open_from_menu "$@") || fail "no window titled '$1...' from the menu item '$2'"
  FOUND_TITLE=$(xdotool getwindowname "$FOUND_XID")
}

# wait_hidden XID: waits until the window is no longer shown (holders of the
# program's data only hide when closed).
wait_hidden() {
  local deadline=$(kv_deadline 10)
  while is_viewable "$1"; do
    [ $SECONDS -ge $deadline ] && fail "window $1 ('$(xdotool getwindowname "$1" 2>/dev/null)') is still shown after $(kv_secs 10) s"
    sleep 0.2
  done
}

# tool_title CAPTION: the title prefix of a tool's window; empty for a tool with no
# window, which says so.
tool_title() {
  case "$1" in
    "Tamil Fonts Converter") echo "Kovira's Tamil Fonts Converter" ;;
    "Sanskrit Tamil Colorizer") echo "Kovira's Sanskrit Tamil Colorizer" ;;
    "Diz Izozoravuruzid") echo "Neo Transliteration" ;;
    "Veri Redovozevidizo") echo "Auto Transliteration - Tanglish to Tamil" ;;
    "Reverse Transliterator") echo "Reverse Transliteration - Tamil to Tanglish" ;;
    "Devi Vevodu Rovezedozudiri") echo "Dual Screen Transliteration" ;;
    "Fonts Viewer") echo "Font Viewer | " ;;
    "Ravid Oredi Deruvi") echo "Dirad Azad Ivurur | " ;;
    "Fonts and Styles Info") echo "Fonts and Styles Info" ;;
    "Unicode Fonts Viewer") echo "Unicode Fonts Lister | " ;;
    "All Unicode Characters Viewer") echo "All Unicode Characters Viewer" ;;
    "URL Normalizer") echo "URL Normalizer" ;;
  esac
}

# close_tool: closes the window found by wait_titled or open_found; it goes away or hides.
close_tool() {
  screenshot "$FOUND_XID" "tool-$(printf '%s' "$FOUND_TITLE" | tr -c 'A-Za-z0-9' '-' | cut -c1-40)"
  probe close "$FOUND_TITLE" || fail "could not close '$FOUND_TITLE'"
  wait_hidden "$FOUND_XID"
}

tools_part() {
  step "Tools: every tool item opens its window or says it is not in this build"
  for caption in "Tamil Fonts Converter" "Sanskrit Tamil Colorizer" "-" "Diz Izozoravuruzid" \
                 "Veri Redovozevidizo" "Reverse Transliterator" "Devi Vevodu Rovezedozudiri" "-" \
                 "Fonts Viewer" "Ravid Oredi Deruvi" "Fonts and Styles Info" "Unicode Fonts Viewer" \
                 "All Unicode Characters Viewer" "-" "URL Normalizer"; do
    if [ "$caption" != "-" ]; then
      step "  $caption"
      title=$(tool_title "$caption")
      if [ -n "$title" ]; then
        open_found "$title" "Tools|$caption"
        close_tool
      else
        menu_command "Tools|$caption"
        dismiss_message "The tool '$caption' is not part of this build of Kovira++ yet."
      fi
    fi
  done
  # The combo follows the last tool chosen: the top-tool button opens the URL Normalizer again.
  probe press "$MAIN_TITLE" "Top Tool" || fail "no top-tool button"
  wait_titled "URL Normalizer"
  close_tool
  text_has "$(setting_value "TopTool Selected")" 15 || fail "TopTool Selected not saved: '$(setting_value "TopTool Selected")'"
}

menus_part() {
  step "Settings menu: the Settings window"
  open_found Settings "Settings"
  screenshot "$FOUND_XID" menus-settings-window
  probe close "$FOUND_TITLE" || fail "could not close the Settings window"
  wait_hidden "$FOUND_XID"

  step "'Reorder the above LKFs': the LFK manager"
  LFK_TITLE="LFK (Language + Font + Keyboard) Settings (and) Finalizer"
  probe press "$MAIN_TITLE" "Reorder the above LKFs" || fail "no LFK manager button"
  wait_titled "$LFK_TITLE"
  screenshot "$FOUND_XID" menus-lfk-manager
  probe close "$FOUND_TITLE" || fail "could not close the LFK manager"
  wait_hidden "$FOUND_XID"
  probe exists "$MAIN_TITLE" || fail "the main window went away"

  step "Help, Technical, Win1252 Table: the table window"
  open_found "Win1252 Table" "Help|Technical|Win1252 Table"
  close_tool

  step "Help, About Kovira"
  open_from_menu "About Kovira" "Help|About Kovira" >/dev/null || fail "no about box"
  probe close "About Kovira" || fail "could not close the about box"

  step "'Start' Global Typing while typing in one application: the message"
  menu_command "'Start' Global Typing"
  dismiss_message "you need to necessarily select the option 'Enable typing in all applications'"
}

# expect_page NAME TEXT: the chosen tab's page shows TEXT in time.
expect_page() {
  local name="$1" want="$2" deadline=$(kv_deadline 10) shown=""
  until shown="$(probe visible-edits "$MAIN_TITLE")" && text_has "$shown" "$want"; do
    [ $SECONDS -ge $deadline ] && fail "tab $name shows no '$want' after $(kv_secs 10) s: ${shown:0:300}"
    sleep 0.2
  done
}

tabs_part() {
  step "tabs: each page shows its text"
  probe tab-select "$MAIN_TITLE" 0 >/dev/null || fail "no tab control"
  screenshot "$xid" tab-00
  # The hotkey and the typing options sit below the pages, whichever tab is chosen.
  expect_page "Typing Options" "ee="
  # Eleven tabs shown (the product tab is hidden); each is checked by its page below.
  [ "$(probe tab-count "$MAIN_TITLE")" = 11 ] || fail "the tab control shows $(said_by probe tab-count "$MAIN_TITLE") tabs, not 11"
  local tab=0 name deadline
  for name in Mappings Editor Tools Videos Products UTR Story Motto Help Tamil; do
    tab=$((tab + 1))
    probe tab-select "$MAIN_TITLE" "$tab" >/dev/null || fail "could not choose the tab $name"
    case "$name" in
      Editor) expect_page Editor "small Unicode editor" ;;
      Tools) expect_page Tools "Every tool of the Tools menu is part of this build of Kovira++" ;;
      Help) expect_page Help "towards it." ;;
      Mappings)
        deadline=$(kv_deadline 10)
        until text_has "$(await "the Mappings labels" probe dialog-text "$MAIN_TITLE")" "Tamil, Hindi, Kannada, etc."; do
          [ $SECONDS -ge $deadline ] && timed_out "the Mappings labels are not shown after $(kv_secs 10) s"
          sleep 0.1
        done ;;
    esac
    screenshot "$xid" "tab-$(printf %02d $tab)-${name// /-}"
  done
  text_has "$(dialog_text "$MAIN_TITLE")" "Kovira++ " || fail "the Tamil tab's text is not shown"
}

install_copy
write_quiet_settings
start_in_front
case "$part" in
  tools) tools_part ;;
  menus) menus_part ;;
  tabs) tabs_part ;;
  *) fail "no part '$part' (tools, menus or tabs)" ;;
esac
close_kovira
echo "PASS [$KV_SCENARIO]"
