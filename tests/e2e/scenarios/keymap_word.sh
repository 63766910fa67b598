#!/usr/bin/env bash
# One shipped keymap types the first word of its word list into another program
# through Kovira++ itself, chosen as a user chooses it (PrtScr and its digit):
# keymap_word.sh LFK-NAME
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

lfk="${1:?usage: keymap_word.sh LFK-NAME}"
KV_SCENARIO="keymap_word-$lfk"
words="$(cd "$(dirname "$0")/../.." && pwd)/keymaps/words/$lfk.tsv"
[ -f "$words" ] || fail "no word list for $lfk"
line="$(awk '!/^#/ && /\t/ { print; exit }' "$words")"
[ -n "$line" ] || fail "the word list of $lfk has no word"
keys="${line%%$'\t'*}"
expected="${line#*$'\t'}"

install_copy
start_typing_with "$lfk"
step "type '$keys' with $lfk"
type_text "$keys "
expect_text "$TARGET_TITLE" "$expected "
close_kovira
echo "PASS [$KV_SCENARIO]"
