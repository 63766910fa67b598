#!/usr/bin/env bash
# One shipped keymap types the first word of its word list into another program
# through the real hooks: keymap_word.sh LFK-NAME
source "$(dirname "$0")/../lib.sh"

lfk="${1:?usage: keymap_word.sh LFK-NAME}"
KV_SCENARIO="keymap_word-$lfk"
words="$(cd "$(dirname "$0")/../.." && pwd)/keymaps/words/$lfk.tsv"
[ -f "$words" ] || fail "no word list for $lfk"
line="$(awk '!/^#/ && /\t/ { print; exit }' "$words")"
[ -n "$line" ] || fail "the word list of $lfk has no word"
keys="${line%%$'\t'*}"
expected="${line#*$'\t'}"

start_program kovira_typing_host.exe "$lfk"
wait_window "Kovira Typing Host - typing" >/dev/null
start_target
step "type '$keys' with $lfk"
type_text "$keys "
expect_text "$TARGET_TITLE" "$expected "
echo "PASS [$KV_SCENARIO]"
