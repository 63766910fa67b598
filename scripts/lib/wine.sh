# Wine + Xvfb sessions for the program and the tests. Source, do not run.
# A session owns one Xvfb display with its window manager and one Wine prefix, and
# stops only what it started.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The prefix's kind follows the 32-bit route (kv_wine32_route): a 32-bit prefix where the
# kernel runs 32-bit code, else a 64-bit one (WoW64 where qemu runs the 32-bit programs).
KV_WINE32_ROUTE="$(kv_wine32_route)"
export KV_WINE32_ROUTE
if [ "$KV_WINE32_ROUTE" = native ]; then export WINEARCH=win32; else export WINEARCH=win64; fi
export KV_WINE="$KOVIRA_ROOT/scripts/kvwine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8

KV_XVFB_PID=""
KV_WM_PID=""
KV_BAR_PID=""
KV_WINESERVER_STARTED=""

# kv_start_xvfb [desktop]: starts a private Xvfb on a free display with a window manager on
# it (kv_start_wm) and exports DISPLAY (KV_SCREEN: its size and depth, 1280x1024x24 unless
# set). "desktop" makes it a user's desktop (run.sh's): a task bar with a notification area
# (kv_start_bar) and the window manager's Alt+Tab; the tests' displays have neither.
kv_start_xvfb() {
  local kind="${1:-}" try log
  command -v Xvfb >/dev/null || kv_die "xvfb" "Xvfb is not installed (run scripts/setup.sh)"
  command -v xprop >/dev/null || kv_die "xvfb" "xprop is not installed (run scripts/setup.sh)"
  log="$(mktemp)"
  # A display that no client could open once Xvfb had reported it, or that stopped
  # answering as the window manager started, has been seen on busy machines with many
  # displays starting and ending: what Xvfb said goes to the log, and a second display
  # gets its chance.
  for try in 1 2; do
    if kv_xvfb_once "$log"; then
      kv_log "xvfb: display $DISPLAY (pid $KV_XVFB_PID)"
      kv_start_wm "$kind" "$log" && break
    fi
    kv_log "xvfb: $KV_XVFB_PROBLEM (try $try)${KV_XVFB_SAID:+; Xvfb said: $KV_XVFB_SAID}"
  done
  rm -f "$log"
  [ -z "$KV_XVFB_PROBLEM" ] || kv_die "xvfb" "$KV_XVFB_PROBLEM, twice"
  [ "$kind" != desktop ] || kv_start_bar
}

# kv_xvfb_once LOG: starts one Xvfb (its output to LOG) and exports DISPLAY once a client
# can open the display it reported; otherwise ends it and returns 1, with the reason in
# KV_XVFB_PROBLEM and Xvfb's output in KV_XVFB_SAID.
KV_XVFB_PROBLEM=""
KV_XVFB_SAID=""
kv_xvfb_once() {
  local log="$1" fifo dir num="" deadline
  KV_XVFB_PROBLEM=""
  KV_XVFB_SAID=""
  dir="$(mktemp -d)"
  fifo="$dir/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 "${KV_SCREEN:-1280x1024x24}" -nolisten tcp 9>"$fifo" >"$log" 2>&1 &
  KV_XVFB_PID=$!
  read -r -t "$(kv_secs 20)" num <"$fifo" || true
  rm -rf "$dir"
  if [ -z "$num" ]; then
    kv_xvfb_failed "$log"
    KV_XVFB_PROBLEM="Xvfb did not report a display within $(kv_secs 20) s"
    return 1
  fi
  deadline=$((SECONDS + $(kv_secs 10)))
  until DISPLAY=":$num" kv_display_answers; do
    if ! kill -0 "$KV_XVFB_PID" 2>/dev/null; then
      kv_xvfb_failed "$log"
      KV_XVFB_PROBLEM="Xvfb reported the display :$num and ended"
      return 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      kv_xvfb_failed "$log"
      KV_XVFB_PROBLEM="Xvfb reported the display :$num, but no client could open it within $(kv_secs 10) s"
      [ -S "/tmp/.X11-unix/X$num" ] || KV_XVFB_PROBLEM+=" (its socket /tmp/.X11-unix/X$num is gone)"
      return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$num"
}

kv_display_answers() { xprop -root _NET_SUPPORTED >/dev/null 2>&1; }

kv_xvfb_failed() {
  kv_end_job "$KV_XVFB_PID"
  wait "$KV_XVFB_PID" 2>/dev/null || true
  KV_XVFB_PID=""
  KV_XVFB_SAID="$(tr '\n' ' ' <"$1" | cut -c1-400)"
}

# kv_start_wm: a light window manager on DISPLAY (openbox with our own settings), ready
# once it has announced itself on the root window. Wine needs one: without it, hiding a
# window with a caption waits two seconds for a window manager's answer, with the
# program's thread (and so its keyboard hook) stalled, and Wine gives up on a key typed
# then. KV_WINDOW_MANAGER=none leaves the display bare (only to compare; the scenarios
# count on a window manager). "desktop": with a user's keys and desktop clicks
# (kv_desktop_openbox_rc). XVFB-LOG: Xvfb's output. Returns 1 when the display itself was
# lost under openbox (it no longer answers): Xvfb is ended then, the reason in
# KV_XVFB_PROBLEM; any other failure ends the script.
kv_start_wm() {
  [ "${KV_WINDOW_MANAGER:-openbox}" = none ] && { kv_log "xvfb: no window manager (KV_WINDOW_MANAGER=none)"; return 0; }
  command -v openbox >/dev/null || kv_die "window manager" "openbox is not installed (run scripts/setup.sh)"
  command -v xprop >/dev/null || kv_die "window manager" "xprop is not installed (run scripts/setup.sh)"
  local log try rc="$KOVIRA_ROOT/scripts/lib/openbox-rc.xml"
  log="$(mktemp)"
  if [ "${1:-}" = desktop ]; then
    rc="$(mktemp --suffix=.xml)"
    kv_desktop_openbox_rc >"$rc"
    grep -q 'key="A-Tab"' "$rc" || kv_die "window manager" "the desktop's settings lack their keys (scripts/lib/openbox-rc.xml changed its <keyboard/> line)"
  fi
  # openbox has once ended right at its start on a busy machine, the reason unseen:
  # what it says goes to the log, and it has a second start.
  for try in 1 2; do
    openbox --sm-disable --config-file "$rc" </dev/null >"$log" 2>&1 &
    KV_WM_PID=$!
    if kv_wait_wm_ready; then
      rm -f "$log"
      # openbox has read its settings (it reads them again only when asked to).
      [ "${1:-}" != desktop ] || rm -f "$rc"
      kv_log "xvfb: window manager openbox (pid $KV_WM_PID)"
      return 0
    fi
    if ! kv_display_answers; then
      KV_XVFB_PROBLEM="the display $DISPLAY stopped answering as openbox started (openbox said: $(tr '\n' ' ' <"$log"))"
      kill -0 "$KV_XVFB_PID" 2>/dev/null || KV_XVFB_PROBLEM+="; Xvfb had ended"
      [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || KV_XVFB_PROBLEM+="; its socket /tmp/.X11-unix/X${DISPLAY#:} is gone"
      rm -f "$log"
      [ "${1:-}" != desktop ] || rm -f "$rc"
      kv_xvfb_failed "$2"
      return 1
    fi
    kv_log "xvfb: openbox ended at its start (try $try), the display answering: $(tr '\n' ' ' <"$log")"
  done
  rm -f "$log"
  [ "${1:-}" != desktop ] || rm -f "$rc"
  kv_stop_xvfb
  kv_die "window manager" "openbox ended at its start twice"
}

# kv_desktop_openbox_rc: the window manager's settings for a user's desktop: the tests'
# (scripts/lib/openbox-rc.xml, which take no key), and Alt+Tab (Alt+Shift+Tab backwards)
# through the windows, minimised ones too, which it brings back; a middle or right click on
# the desktop lists the windows to bring back (without openbox's entries that add or remove
# desktops: the display has one).
kv_desktop_openbox_rc() {
  local keys='  <keyboard>
    <keybind key="A-Tab"><action name="NextWindow"/></keybind>
    <keybind key="A-S-Tab"><action name="PreviousWindow"/></keybind>
  </keyboard>'
  local desktop_clicks='    <context name="Root">
      <mousebind button="Middle" action="Press">
        <action name="ShowMenu"><menu>client-list-combined-menu</menu></action>
      </mousebind>
      <mousebind button="Right" action="Press">
        <action name="ShowMenu"><menu>client-list-combined-menu</menu></action>
      </mousebind>
    </context>'
  local line
  while IFS= read -r line; do
    case "$line" in
      '  <keyboard/>') printf '%s\n' "$keys" ;;
      '  </mouse>') printf '%s\n%s\n' "$desktop_clicks" "$line" ;;
      '  <menu/>') printf '  <menu><manageDesktops>no</manageDesktops></menu>\n' ;;
      *) printf '%s\n' "$line" ;;
    esac
  done <"$KOVIRA_ROOT/scripts/lib/openbox-rc.xml"
}

# kv_start_bar: the task bar of a user's desktop (tint2 with scripts/lib/tint2rc), ready
# once it holds the display's system tray and the window manager has left its strip out of
# the work area: Wine looks for both as its first program on the display starts (its tray
# icons dock in the tray; its work area, where the program places its windows, leaves the
# bar out).
kv_start_bar() {
  command -v tint2 >/dev/null || kv_die "task bar" "tint2 is not installed (run scripts/setup.sh)"
  local log full deadline
  log="$(mktemp)"
  full="$(xprop -root _NET_WORKAREA 2>/dev/null)"
  tint2 -c "$KOVIRA_ROOT/scripts/lib/tint2rc" </dev/null >"$log" 2>&1 &
  KV_BAR_PID=$!
  deadline=$((SECONDS + $(kv_secs 20)))
  until [ -n "$(kv_tray_window)" ] && [ "$(xprop -root _NET_WORKAREA 2>/dev/null)" != "$full" ]; do
    if ! kill -0 "$KV_BAR_PID" 2>/dev/null; then
      wait "$KV_BAR_PID" 2>/dev/null || true
      KV_BAR_PID=""
      kv_stop_xvfb
      kv_die "task bar" "tint2 ended at its start: $(tail -n 5 "$log" | tr '\n' ' ')"
    fi
    [ $SECONDS -ge $deadline ] && { kv_stop_xvfb; kv_die "task bar" "tint2 did not take the system tray and its strip of the screen within $(kv_secs 20) s"; }
    sleep 0.05
  done
  rm -f "$log"
  kv_log "xvfb: task bar tint2 (pid $KV_BAR_PID), the system tray in it"
}

# kv_tray_window: the display's system tray manager window (the bar's), or nothing.
kv_tray_window() {
  local window
  for window in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
    [[ "$(xprop -id "$window" _NET_SYSTEM_TRAY_ORIENTATION 2>/dev/null)" == *=* ]] && { echo "$window"; return 0; }
  done
  return 0
}

kv_stop_bar() {
  if [ -n "$KV_BAR_PID" ]; then
    kv_end_job "$KV_BAR_PID"
    wait "$KV_BAR_PID" 2>/dev/null || true
    KV_BAR_PID=""
  fi
}

# kv_wait_wm_ready: true once the window manager KV_WM_PID has announced itself on the
# root window; false when it ended before.
kv_wait_wm_ready() {
  local deadline=$((SECONDS + $(kv_secs 20)))
  until [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *'window id #'* ]]; do
    kill -0 "$KV_WM_PID" 2>/dev/null || { wait "$KV_WM_PID" 2>/dev/null || true; KV_WM_PID=""; return 1; }
    [ $SECONDS -ge $deadline ] && { kv_stop_xvfb; kv_die "window manager" "openbox did not take the display within $(kv_secs 20) s"; }
    sleep 0.05
  done
}

kv_stop_wm() {
  if [ -n "$KV_WM_PID" ]; then
    kv_end_job "$KV_WM_PID"
    wait "$KV_WM_PID" 2>/dev/null || true
    KV_WM_PID=""
  fi
}

kv_stop_xvfb() {
  kv_stop_bar
  kv_stop_wm
  if [ -n "$KV_XVFB_PID" ]; then
    kv_end_job "$KV_XVFB_PID"
    wait "$KV_XVFB_PID" 2>/dev/null || true
    KV_XVFB_PID=""
  fi
}

kv_wine_version() { "$KV_WINE" --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_'; }

# The script fonts scripts/setup.sh installs, as "script tag|file|family", in the order a
# missing character is looked for: one for each of the thirteen languages' scripts, then
# Symbola (symbols and emoji). Meera Inimai is a Tamil font with Latin letters, for
# captions that mix them. The tag names the script whose text Wine's Uniscribe
# draws in that font when the chosen one has no glyph for it ("-": none).
KV_SCRIPT_FONTS=(
  "taml|lohit-tamil/Lohit-Tamil.ttf|Lohit Tamil" "-|samyak-fonts/Samyak-Tamil.ttf|Samyak Tamil"
  "-|fonts-meera-inimai/MeeraInimai-Regular.ttf|Meera Inimai"
  "deva|lohit-devanagari/Lohit-Devanagari.ttf|Lohit Devanagari"
  "beng|lohit-bengali/Lohit-Bengali.ttf|Lohit Bengali" "gujr|lohit-gujarati/Lohit-Gujarati.ttf|Lohit Gujarati"
  "guru|lohit-punjabi/Lohit-Gurmukhi.ttf|Lohit Gurmukhi" "knda|lohit-kannada/Lohit-Kannada.ttf|Lohit Kannada"
  "mlym|lohit-malayalam/Lohit-Malayalam.ttf|Lohit Malayalam" "orya|lohit-oriya/Lohit-Odia.ttf|Lohit Odia"
  "telu|lohit-telugu/Lohit-Telugu.ttf|Lohit Telugu" "-|ancient-scripts/Symbola_hint.ttf|Symbola"
)
# The faces programs and our boxes ask for, each with the Latin face that stands in for
# it when it is not installed ("-": it is, from Wine). Wine draws an absent face with
# the first font of its links, so that one comes first; every stand-in links to the
# script fonts itself. "System" is notepad's.
KV_LINKED_FACES=(
  "Tahoma:-" "MS Shell Dlg:-" "MS Shell Dlg 2:-" "Liberation Sans:-" "Liberation Serif:-" "Liberation Mono:-"
  "Microsoft Sans Serif:tahoma.ttf,Tahoma" "MS Sans Serif:tahoma.ttf,Tahoma" "Segoe UI:tahoma.ttf,Tahoma"
  "System:tahoma.ttf,Tahoma" "Arial:LiberationSans-Regular.ttf,Liberation Sans"
  "Times New Roman:LiberationSerif-Regular.ttf,Liberation Serif"
  "Courier New:LiberationMono-Regular.ttf,Liberation Mono" "Lucida Console:LiberationMono-Regular.ttf,Liberation Mono"
)

# kv_prefix_fonts DIR: Wine's own fonts and the Tamil ones into the prefix's Fonts folder
# (this Debian build does not load Wine's own fonts otherwise; the others Wine finds through
# fontconfig, and the program's font lists keep to what a Windows with Tamil has), and the font links (SystemLink) that let text of any of the scripts be
# drawn in any common face: the common faces fall back to the script fonts, and the
# script fonts, most of which have no Latin letters, to Tahoma. Uniscribe (edit boxes,
# labels) looks for a missing script in a face of its own per script: ours are named to it.
kv_prefix_fonts() {
  local prefix="$1" fonts="$1/drive_c/windows/Fonts" f entry tag file family
  mkdir -p "$fonts"
  for f in /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/lohit-tamil/*.ttf \
    /usr/share/fonts/truetype/samyak-fonts/*Tamil*.ttf; do
    [ -e "$f" ] && ln -sf "$f" "$fonts/$(basename "$f")"
  done
  local links=() fallbacks="" families=()
  for entry in "${KV_SCRIPT_FONTS[@]}"; do
    IFS='|' read -r tag file family <<<"$entry"
    f="/usr/share/fonts/truetype/$file"
    [ -e "$f" ] || continue
    links+=("$(basename "$f"),$family")
    # Uniscribe names a script by its tag's number in hexadecimal (the tag's letters backwards).
    [ "$tag" = - ] || fallbacks+="\"$(printf '%s' "$tag" | rev | od -An -tx1 | tr -d ' \n')\"=\"$family\""$'\n'
    [ "$family" = Symbola ] || families+=("$family")
  done
  [ ${#links[@]} -gt 0 ] || return 0
  local reg="$prefix/drive_c/kovira-fonts.reg" face stand_in
  {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Uniscribe\\Fallback]\n%s\n' "$fallbacks"
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\n'
    for face in "${families[@]}"; do
      printf '"%s"=%s\n' "$face" "$(kv_reg_multi_sz tahoma.ttf,Tahoma "${links[@]}")"
    done
    for entry in "${KV_LINKED_FACES[@]}"; do
      face="${entry%%:*}" stand_in="${entry#*:}"
      if [ "$stand_in" = - ]; then stand_in=(); else stand_in=("$stand_in"); fi
      printf '"%s"=%s\n' "$face" "$(kv_reg_multi_sz "${stand_in[@]}" "${links[@]}")"
    done
  } >"$reg"
  WINEPREFIX="$prefix" "$KV_WINE" regedit /S 'C:\kovira-fonts.reg' >/dev/null 2>&1 \
    || kv_die "wine prefix" "could not write the font links"
  rm -f "$reg"
}

# kv_reg_multi_sz STRING...: the strings as a REG_MULTI_SZ value of a REGEDIT4 file.
kv_reg_multi_sz() {
  printf 'hex(7):%s' "$( (printf '%s\0' "$@"; printf '\0') | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//')"
}

# kv_fonts_recipe: a short key of the font set-up above, which changes with it.
kv_fonts_recipe() { { declare -f kv_prefix_fonts kv_reg_multi_sz; declare -p KV_SCRIPT_FONTS KV_LINKED_FACES; } | md5sum | cut -c1-8; }

# kv_boot_prefix DIR: creates the Wine prefix DIR of this machine's kind. Where qemu runs
# the 32-bit programs, the 64-bit side must find Wine's 32-bit builtin DLLs while the
# prefix is made (WINEDLLPATH), or its syswow64 folder stays empty and no 32-bit program
# starts in it (c0000135); it then holds both, and the x86-64 programs run in it as well.
kv_boot_prefix() {
  local prefix="$1"
  if [ "$KV_WINE32_ROUTE" = qemu ]; then
    [ -x "$(kv_wine32_route_dir)/lib/wine/wine64" ] \
      || kv_die "wine prefix" "the 32-bit route's loader folder is not built (scripts/build.sh wine32-route)"
    WINEPREFIX="$prefix" WINEDLLPATH=/usr/lib/i386-linux-gnu/wine "$KV_WINE" wineboot -i >/dev/null 2>&1 \
      || kv_die "wine prefix" "wineboot -i failed for the WoW64 prefix $prefix"
    [ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ] \
      || kv_die "wine prefix" "the WoW64 prefix $prefix has no 32-bit system DLLs"
  else
    WINEPREFIX="$prefix" "$KV_WINE" wineboot -i >/dev/null 2>&1 || kv_die "wine prefix" "wineboot -i failed for $prefix"
  fi
}

# kv_prepare_prefix DIR: makes DIR a ready Wine prefix (fonts linked, focus and sound settings).
kv_prepare_prefix() {
  local prefix="$1"
  local -x KV_PREPARING_PREFIX=1  # kvwine runs Wine in it before it is ready
  mkdir -p "$(dirname "$prefix")"
  kv_boot_prefix "$prefix"
  kv_prefix_fonts "$prefix"
  # The scenarios move the X focus themselves (xdotool windowfocus); Wine follows such a change
  # only with take-focus off (with it on, Wine waits for the window manager's WM_TAKE_FOCUS).
  WINEPREFIX="$prefix" "$KV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null 2>&1 \
    || kv_die "wine prefix" "could not write the X11 driver settings"
  # No sound card here.
  WINEPREFIX="$prefix" "$KV_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >/dev/null 2>&1 \
    || kv_die "wine prefix" "could not write the audio driver settings"
  WINEPREFIX="$prefix" wineserver -w
}

# kv_prefix_kind: what the prefix holds besides WINEARCH: "wow64" where qemu runs the
# 32-bit programs, else "plain".
kv_prefix_kind() { if [ "$KV_WINE32_ROUTE" = qemu ]; then echo wow64; else echo plain; fi; }

# kv_template_prefix: a prepared prefix cached per Wine version, made once.
kv_template_prefix() {
  # Keyed by the recipe's own text too, so a changed recipe never meets an older cache.
  local recipe
  recipe="$({ declare -f kv_prepare_prefix kv_boot_prefix; kv_fonts_recipe; } | md5sum | cut -c1-8)"
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/kovira/wine-$(kv_wine_version)-$WINEARCH-$(kv_prefix_kind)-$recipe"
  local template="$cache/prefix"
  mkdir -p "$cache"
  (
    flock 8
    if [ ! -f "$template/.kovira-ready" ]; then
      kv_log "wine: preparing the cached prefix (once per Wine version; 15 to 50 s, longer on a busy machine)"
      rm -rf "$template"
      kv_prepare_prefix "$template"
      touch "$template/.kovira-ready"
    fi
  ) 8>"$cache/lock"
  [ -f "$template/.kovira-ready" ] || kv_die "wine prefix" "the cached prefix $template could not be prepared"
  echo "$template"
}

# kv_copy_prefix TEMPLATE DEST: a private copy of a prepared prefix, made in well under a
# second: Wine's own program files (DLLs and the like: nearly all of its 600 MB, never
# written) are hard links to the template's; every other file is a copy of its own.
kv_copy_prefix() {
  local template="$1" dest="$2" f
  cp -al "$template" "$dest" || return 1
  find "$dest" -type f -links +1 ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' -o -iname '*.sys' \
    -o -iname '*.drv' -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' \
    -o -iname '*.ds' -o -iname '*.com' -o -iname '*.ax' -o -iname '*.mod' -o -iname '*.msstyles' -o -iname '*.icm' \) \
    -print0 | while IFS= read -r -d '' f; do
      cp -p --remove-destination "$template/${f#"$dest"/}" "$f" || return 1
    done
}

# kv_start_wine_session DIR: a private display and a private prefix under DIR,
# a persistent wineserver and one warm-up command (so ctest does not wait on Wine's helpers).
# KV_DPI: the screen resolution the session starts with, for Wine's desktop process too
# (it draws the system tray, and the warm-up starts it); 96 unless set.
# KV_DESKTOP=1: the display is a user's desktop as run.sh's private one (kv_start_xvfb
# desktop): a task bar whose X system tray docks the tray icons, each a window of its own;
# else Wine keeps them in its own "Wine System Tray" window.
kv_start_wine_session() {
  local dir="$1"
  "$KV_WINE" --version >/dev/null 2>&1 || kv_die "wine" "Wine does not run here (run scripts/setup.sh)"
  mkdir -p "$dir"
  if [ "${KV_DESKTOP:-0}" = 1 ]; then kv_start_xvfb desktop; else kv_start_xvfb; fi
  local template
  template="$(kv_template_prefix)" || exit 1
  rm -rf "$dir/prefix"
  kv_copy_prefix "$template" "$dir/prefix" || kv_die "wine prefix" "could not copy the cached prefix"
  export WINEPREFIX="$dir/prefix"
  if [ -n "${KV_DPI:-}" ]; then
    # Written with a server of its own, gone (and its desktop process with it) before the session's starts.
    kv_set_dpi "$KV_DPI" || kv_die "wine prefix" "could not set the screen resolution to $KV_DPI dpi"
    wineserver -w
  fi
  # This display gives a window in front (with its window manager or without): the Windows
  # tests that need one fail, not skip, when they get none (tests/testing/window_in_front.h).
  export KOVIRA_WINDOW_IN_FRONT=1
  # Wine's own first program in the new prefix (cmd.exe; Wine's services start with it),
  # before any program of ours. On a busy machine it has hung, twice in some hundreds of
  # sessions, until the time-out: what it said and the prefix's processes are logged, and
  # the session's server and the warm-up start once more.
  local try warm_log="$dir/warm-up.log"
  for try in 1 2; do
    # The server keeps no pipe of the caller's open (ctest waits for the test's pipes).
    wineserver -p </dev/null >/dev/null 2>&1 || kv_die "wine" "wineserver did not start"
    KV_WINESERVER_STARTED=1
    timeout "$(kv_secs 60)" "$KV_WINE" cmd /c exit </dev/null >/dev/null 2>"$warm_log" && break
    kv_log "wine: the warm-up did not end well within $(kv_secs 60) s (try $try/2); it said:" \
      "$(tail -n 5 "$warm_log" | tr '\n' '|')"
    kv_log "wine: the prefix's processes then: $(kv_prefix_processes)"
    [ "$try" = 2 ] && kv_die "wine" "Wine does not start programs (the warm-up did not end well within $(kv_secs 60) s)"
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  done
  {
    echo "export DISPLAY=$DISPLAY"
    echo "export WINEPREFIX=$WINEPREFIX"
    echo "export KV_WINE=$KV_WINE"
    echo "export WINEARCH=$WINEARCH WINEDEBUG=$WINEDEBUG WINEDLLOVERRIDES='$WINEDLLOVERRIDES' LANG=$LANG"
    echo "export KV_WINE32_ROUTE=$KV_WINE32_ROUTE"
    echo "export KOVIRA_WINDOW_IN_FRONT=$KOVIRA_WINDOW_IN_FRONT"
  } >"$dir/session.env"
  kv_log "wine: session ready (prefix $WINEPREFIX)"
}

# kv_prefix_processes: "pid state wait-channel command" of each process running in
# $WINEPREFIX, ";" between them.
kv_prefix_processes() {
  local pid stat cmd wchan list=""
  for pid in /proc/[0-9]*; do
    pid="${pid#/proc/}"
    grep -zqxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null || continue
    read -r _ _ stat _ <"/proc/$pid/stat" 2>/dev/null || continue
    wchan="$(cat "/proc/$pid/wchan" 2>/dev/null || true)"
    cmd="$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-80)"
    list+="$pid $stat ${wchan:--} $cmd; "
  done
  printf '%s' "${list:-none}"
}

kv_stop_wine_session() {
  if [ -n "$KV_WINESERVER_STARTED" ] && [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    KV_WINESERVER_STARTED=""
  fi
  kv_stop_xvfb
}
