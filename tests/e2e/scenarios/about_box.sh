#!/usr/bin/env bash
# The about box opens from the main window's Help menu, with its texts and its two
# links; its system information serves the program unseen.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
start_in_front
screenshot "$xid" main-window

step "Help, About Kovira"
about=$(open_from_menu "About Kovira" "Help|About Kovira") || fail "no about box"
texts=$(dialog_text "About Kovira")
text_has "$texts" "100% free" || fail "about box texts: $texts"
text_has "$texts" "God is Great" || fail "no link 'God is Great' in: $texts"
text_has "$texts" "Since 2000" || fail "no link 'Since 2000' in: $texts"
# The system information is a service of the box, not shown.
text_has "$texts" "Work area" && fail "the system information is shown: $texts"
screenshot "$about" about-box

step "closing the about box hides it; the program goes on"
probe close "About Kovira" || fail "could not close the about box"
deadline=$(kv_deadline 10)
while [ -n "$(x_search --onlyvisible --name '^About Kovira$')" ]; do
  [ $SECONDS -ge $deadline ] && fail "the about box is still shown after $(kv_secs 10) s"
  sleep 0.1
done
probe exists "$MAIN_TITLE" || fail "the main window went away"
close_kovira
echo "PASS [$KV_SCENARIO]"
