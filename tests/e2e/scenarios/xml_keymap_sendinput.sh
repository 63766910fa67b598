#!/usr/bin/env bash
# An XML keymap of the user's own, put into the keymap folder and listed on a digit:
# chosen as a user chooses it (PrtScr and the digit), Kovira++ types with it into
# another program through real SendInput, held virama and corrections included.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

lfk=Hindi-Unicode-TestPhonetic
install_copy
cp "$KV_ROOT/tests/fixtures/engine/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls/KoviraDazi-$lfk.xml" \
  "$KV_INSTALL/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls/" || fail "no test keymap $lfk"
start_typing_with "$lfk"
step "type 'kha kt kA .D' through the Hindi test keymap"
type_text "kha kt kA .D"
expect_text "$TARGET_TITLE" "ख क्त का ड़"
screenshot "$TARGET_XID" xml-keymap-sendinput
close_kovira
echo "PASS [$KV_SCENARIO]"
