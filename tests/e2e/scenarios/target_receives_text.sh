#!/usr/bin/env bash
# The test target receives typed text exactly: real X keys, then Latin and Tamil sent by SendInput.
source "$(dirname "$0")/../lib.sh"

start_target
step "type Latin letters with real X key events"
type_text "hello world"
expect_text "$TARGET_TITLE" "hello world"

step "send Latin and Tamil text with SendInput"
probe settext "$TARGET_TITLE" ""
probe sendinput --hex "76 61 20 BB5 BA3 B95 BCD B95 BAE BCD" || fail "SendInput failed"
expect_text "$TARGET_TITLE" "va வணக்கம்"
screenshot "$TARGET_XID" target-receives-text
echo "PASS [$KV_SCENARIO]"
