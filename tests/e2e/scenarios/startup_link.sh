#!/usr/bin/env bash
# "Start with Windows" set to Yes: the program started from its own folder makes
# the startup link in the prefix's Startup folder, and the link opens the program
# itself: the file it names exists and is the running Kovira++.exe. A deleted link
# is made again at the next start.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/lib_shell.bash"
trap 'kv_cleanup; remove_install' EXIT

startup_links() { find "$WINEPREFIX/drive_c/users" -ipath '*/startup/KoviraPP.url' 2>/dev/null || true; }
startup_links | while IFS= read -r link; do rm -f "$link"; done

# check_link: the link names the running program's own file.
check_link() {
  local url icon target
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
}

# wait_link: waits for the link in the prefix's Startup folder; sets link.
wait_link() {
  local deadline=$(kv_deadline 20)
  until link="$(first_line "$(startup_links)")" && [ -n "$link" ]; do
    [ $SECONDS -ge $deadline ] && fail "no KoviraPP.url in the prefix's Startup folder"
    sleep 0.2
  done
}

install_copy
set_setting "StartKovira++ WithWindows" 1

step "start the program with setting 2 at Yes: the link names the running program's file"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
wait_link
check_link
close_kovira

step "the link deleted: the next start makes it again"
rm -f "$link"
start_kovira
wait_window "$MAIN_TITLE" >/dev/null
wait_link
check_link
close_kovira
startup_links | while IFS= read -r link; do rm -f "$link"; done
echo "PASS [$KV_SCENARIO]"
