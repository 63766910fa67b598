# Helpers the benchmarks share: a fresh install that types from its start, the
# program started with one of its profiles on, and the test target typed into
# until the program converts. Source after lib.sh and scenarios/lib_shell.bash.

# fresh_install: a new install copy whose start types at once (all applications,
# "Instant Typing"); the previous copy is removed.
fresh_install() {
  if [ -n "${KV_INSTALL:-}" ]; then remove_install; fi
  install_copy
  write_quiet_settings "Global Typing" 1 "Instant Typing" 1
}

# start_profiled_kovira KIND: starts the install with its KIND profile on
# (startup: KOVIRA_STARTUP_PROFILE, hook: KOVIRA_HOOK_PROFILE).
start_profiled_kovira() { start_kovira "KOVIRA_${1^^}_PROFILE=1"; }

# keep_profile KIND NAME: the KIND profile the program wrote into the artefacts, as
# $KV_SCENARIO.profile-NAME.txt.
keep_profile() {
  local log="$KV_INSTALL/Kovira-$1-profile.txt"
  [ -s "$log" ] || fail "Kovira++.exe wrote no $1 profile ($log)"
  cp "$log" "$KV_ARTIFACTS/$KV_SCENARIO.profile-$2.txt"
}

# focus_target: the test target in front again, after the program's main window came
# up and took the foreground. The window manager hands it the focus a moment after it
# is shown: the target is brought back only once that has happened, or the window
# manager would take the focus from it again.
focus_target() {
  await "the main window in front" probe wait-foreground "$MAIN_TITLE" 5000 >/dev/null || step "the main window did not take the foreground"
  focus_window "$TARGET_XID" "$TARGET_TITLE"
}

# until_converted: returns once "a" typed into the target comes out converted ("a"
# through the starting Tamil LFK gives U+0B85); the target then holds it. A key typed
# before typing is on passes unchanged, as it should: the target is emptied and the
# key typed again (each try is logged).
until_converted() {
  local deadline=$(kv_deadline 30) text
  while :; do
    type_text a
    for _ in $(seq $((25 * KV_SLOW))); do
      text="$(await "the target's text" probe gettext "$TARGET_TITLE" || true)"
      [ "$text" = $'\u0b85' ] && return 0
      [ -n "$text" ] && break
      sleep 0.02
    done
    [ $SECONDS -ge $deadline ] && fail "'a' typed into the target did not come out converted within $(kv_secs 30) s (it shows '$text')"
    step "not converted yet (the target shows '$text'): typed again"
    probe settext "$TARGET_TITLE" "" || fail "could not empty the target"
  done
}
