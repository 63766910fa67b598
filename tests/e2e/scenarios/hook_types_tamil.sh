#!/usr/bin/env bash
# Typing on with the built-in Tamil LFK (PrtScr 1), keys typed in another program are
# swallowed and replaced by Tamil text; shortcuts, arrows and Enter pass unchanged.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
start_typing_with Tamil-Unicode-PhoneticTransliteration

step "type vaNakkam"
type_text "vaNakkam "
expect_text "$TARGET_TITLE" "வணக்கம் "

step "Enter and arrows reach the program; the next word starts fresh"
press_keys Return
type_text "thamizh"
expect_text "$TARGET_TITLE" $'வணக்கம் \r\nதமிழ்'
press_keys Left Left
type_text "a"
expect_text "$TARGET_TITLE" $'வணக்கம் \r\nதமிஅழ்'

step "Ctrl+Home reaches the program: the next letter goes to the start"
press_keys ctrl+Home
type_text "a"
expect_text "$TARGET_TITLE" $'அவணக்கம் \r\nதமிஅழ்'

step "Ctrl+A reaches the program unchanged (selects all), Delete empties it"
press_keys ctrl+a Delete
expect_text "$TARGET_TITLE" ""
screenshot "$TARGET_XID" hook-types-tamil
close_kovira
echo "PASS [$KV_SCENARIO]"
