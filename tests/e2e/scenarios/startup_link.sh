#!/usr/bin/env bash
# "Start with Windows" set to Yes: the program started from its own folder makes
# the startup link in the prefix's Startup folder, and the link opens the program
# itself: the file it names exists and is the running Kovira++.exe.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

startup_links() { find "$WINEPREFIX/drive_c/users" -ipath '*/startup/KoviraPP.url' 2>/dev/null || true; }
startup_links | while IFS= read -r link; do rm -f "$link"; done

install_copy
set_setting "StartKovira++ WithWindows" 1

step "start the program with setting 2 at Yes"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
deadline=$((SECONDS + 20))
until link="$(startup_links | head -1)" && [ -n "$link" ]; do
  [ $SECONDS -ge $deadline ] && fail "no KoviraPP.url in the prefix's Startup folder"
  sleep 0.2
done

step "the link names the running program's file"
url="$(tr -d '\r' <"$link" | sed -n 's|^URL=file:///||p')"
[ -n "$url" ] || fail "the link holds no file URL: $(cat "$link")"
icon="$(tr -d '\r' <"$link" | sed -n 's|^IconFile=||p')"
[ "$icon" = "$url" ] || fail "the link's icon file '$icon' is not its target '$url'"
target="$("$KV_WINE" winepath -u "$url" 2>/dev/null | tr -d '\r')"
[ -n "$target" ] || fail "Wine cannot turn '$url' into a path"
[ -f "$target" ] || fail "the link's target '$url' ($target) does not exist"
[ "$(basename "$target")" = "Kovira++.exe" ] || fail "the link names '$url'"
[ "$(cd "$(dirname "$target")" && pwd -P)" = "$(cd "$KV_INSTALL" && pwd -P)" ] ||
  fail "the link's target '$target' is not in the running program's folder $KV_INSTALL"
cmp -s "$target" "$KV_INSTALL/Kovira++.exe" || fail "the link's target is not the running program"
close_kovira

step "setting 2 back to No: the next start removes the link"
# The program rewrote the file (UTF-16 LE): changed through its text.
settings_text | awk 'prev == "`````StartKovira++ WithWindows" { $0 = "0" } { printf "%s\r\n", $0; prev = $0 }' |
  iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$KV_SETTINGS.new" && mv "$KV_SETTINGS.new" "$KV_SETTINGS"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
deadline=$((SECONDS + 20))
while [ -n "$(startup_links)" ]; do
  [ $SECONDS -ge $deadline ] && fail "the link is still there: $(startup_links)"
  sleep 0.2
done
close_kovira
startup_links | while IFS= read -r link; do rm -f "$link"; done
echo "PASS [$KV_SCENARIO]"
