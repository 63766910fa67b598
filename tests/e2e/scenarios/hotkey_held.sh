#!/usr/bin/env bash
# A stored hotkey that another program holds at start-up is reported, the program
# starts without it, and the stored choice is kept for the next start.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
write_settings "Present Hotkey" "Ctrl+Alt+K" "Global Typing" "1"
start_program kvhotkeyholder.exe
wait_window "Kovira Hotkey Holder - holding" >/dev/null

start_kovira
texts=$(wait_message_box)
text_has "$texts" "Unable to register your global hotkey (Ctrl+Alt+K)" || fail "report: $texts"
press_button "Kovira++" "OK"
wait_window "$MAIN_TITLE" >/dev/null
list_has "$(settings_text)" 'Ctrl+Alt+K' || fail "the stored hotkey was overwritten: $(settings_text)"
close_kovira

step "once the other program lets go, the next start registers it silently"
probe close "Kovira Hotkey Holder - holding" || fail "could not close the holder"
wait_gone "Kovira Hotkey Holder - holding"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
probe exists "Kovira++" && fail "a message box was shown: $(said_by dialog_text "Kovira++")"
close_kovira
echo "PASS [$KV_SCENARIO]"
