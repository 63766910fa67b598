#!/usr/bin/env bash
# An XML keymap chosen in code: the engine's text reaches another program through
# real SendInput, held virama and corrections included.
source "$(dirname "$0")/../lib.sh"

root="$(cd "$(dirname "$0")/../../.." && pwd)"
keymap="Z:$(printf '%s' "$root/tests/fixtures/engine/Kuvo/Verur Erirer Ivori/kvLFKs-txts-xmls/KoviraDazi-Hindi-Unicode-TestPhonetic.xml" | tr / '\\')"
start_target
step "type 'kha kt kA .D' through the Hindi test keymap"
start_program typing_demo.exe --wait 300 "$keymap" "kha kt kA .D"
wait_exit "$LAST_PID" 30
expect_text "$TARGET_TITLE" "ख क्त का ड़"
screenshot "$TARGET_XID" xml-keymap-sendinput
echo "PASS [$KV_SCENARIO]"
