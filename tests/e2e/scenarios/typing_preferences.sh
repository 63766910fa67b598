#!/usr/bin/env bash
# A preference of the "More Preferences..." list ticked in the installed file (the
# program reads it at start and never writes it) reaches the keys: with "Q gives ZWNJ"
# ticked, Q types ZWNJ in place of the aytham; the other keys type as ever.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

install_copy
preferences="$KV_INSTALL/Kuvo/kuvoyel/inis/kv-settings-2.ini"
grep -q '^Q gives ZWNJ (in place of ஃ) = 0'$'\r''$' "$preferences" || fail "no 'Q gives ZWNJ' line in $preferences"
sed -i 's/^\(Q gives ZWNJ (in place of ஃ)\) = 0\r$/\1 = 1\r/' "$preferences"
start_typing_with Tamil-Unicode-PhoneticTransliteration

step "Q gives ZWNJ; the word before and after it types as ever"
type_text "thamizh Q vaNakkam "
zwnj=$'\xe2\x80\x8c'
expect_text "$TARGET_TITLE" "தமிழ் $zwnj வணக்கம் "
close_kovira
echo "PASS [$KV_SCENARIO]"
