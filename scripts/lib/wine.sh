# Wine + Xvfb sessions for the program and the tests. Source, do not run.
# A session owns one Xvfb display with its window manager and one Wine prefix, and
# stops only what it started.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "$(kv_wine_bits)" = 32 ]; then export WINEARCH=win32; else export WINEARCH=win64; fi
export KV_WINE="$KOVIRA_ROOT/scripts/kvwine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8

KV_XVFB_PID=""
KV_WM_PID=""
KV_WINESERVER_STARTED=""

# kv_start_xvfb: starts a private Xvfb on a free display with a window manager on it
# (kv_start_wm) and exports DISPLAY (KV_SCREEN: its size and depth, 1280x1024x24 unless set).
kv_start_xvfb() {
  command -v Xvfb >/dev/null || kv_die "xvfb" "Xvfb is not installed (run scripts/setup.sh)"
  local fifo dir
  dir="$(mktemp -d)"
  fifo="$dir/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 "${KV_SCREEN:-1280x1024x24}" -nolisten tcp 9>"$fifo" >/dev/null 2>&1 &
  KV_XVFB_PID=$!
  local num=""
  read -r -t "$(kv_secs 20)" num <"$fifo" || true
  rm -rf "$dir"
  [ -n "$num" ] || { kill "$KV_XVFB_PID" 2>/dev/null; kv_die "xvfb" "Xvfb did not report a display within $(kv_secs 20) s"; }
  export DISPLAY=":$num"
  kv_log "xvfb: display $DISPLAY (pid $KV_XVFB_PID)"
  kv_start_wm
}

# kv_start_wm: a light window manager on DISPLAY (openbox with our own settings), ready
# once it has announced itself on the root window. Wine needs one: without it, hiding a
# window with a caption waits two seconds for a window manager's answer, with the
# program's thread (and so its keyboard hook) stalled, and Wine gives up on a key typed
# then. KV_WINDOW_MANAGER=none leaves the display bare (only to compare; the scenarios
# count on a window manager).
kv_start_wm() {
  [ "${KV_WINDOW_MANAGER:-openbox}" = none ] && { kv_log "xvfb: no window manager (KV_WINDOW_MANAGER=none)"; return 0; }
  command -v openbox >/dev/null || kv_die "window manager" "openbox is not installed (run scripts/setup.sh)"
  command -v xprop >/dev/null || kv_die "window manager" "xprop is not installed (run scripts/setup.sh)"
  local log try
  log="$(mktemp)"
  # openbox has once ended right at its start on a busy machine, the reason unseen:
  # what it says goes to the log, and it has a second start.
  for try in 1 2; do
    openbox --sm-disable --config-file "$KOVIRA_ROOT/scripts/lib/openbox-rc.xml" </dev/null >"$log" 2>&1 &
    KV_WM_PID=$!
    if kv_wait_wm_ready; then
      rm -f "$log"
      kv_log "xvfb: window manager openbox (pid $KV_WM_PID)"
      return 0
    fi
    kv_log "xvfb: openbox ended at its start (try $try): $(tr '\n' ' ' <"$log")"
  done
  rm -f "$log"
  kv_stop_xvfb
  kv_die "window manager" "openbox ended at its start twice"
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
    kill "$KV_WM_PID" 2>/dev/null || true
    wait "$KV_WM_PID" 2>/dev/null || true
    KV_WM_PID=""
  fi
}

kv_stop_xvfb() {
  kv_stop_wm
  if [ -n "$KV_XVFB_PID" ]; then
    kill "$KV_XVFB_PID" 2>/dev/null || true
    wait "$KV_XVFB_PID" 2>/dev/null || true
    KV_XVFB_PID=""
  fi
}

kv_wine_version() { "$KV_WINE" --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_'; }

# kv_prepare_prefix DIR: makes DIR a ready Wine prefix (fonts linked, focus and sound settings).
kv_prepare_prefix() {
  local prefix="$1"
  mkdir -p "$(dirname "$prefix")"
  WINEPREFIX="$prefix" "$KV_WINE" wineboot -i >/dev/null 2>&1 || kv_die "wine prefix" "wineboot -i failed for $prefix"
  local fonts="$prefix/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  local f
  for f in /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/lohit-tamil/*.ttf /usr/share/fonts/truetype/samyak-fonts/*Tamil*.ttf; do
    [ -e "$f" ] && ln -sf "$f" "$fonts/$(basename "$f")"
  done
  # The scenarios move the X focus themselves (xdotool windowfocus); Wine follows such a change
  # only with take-focus off (with it on, Wine waits for the window manager's WM_TAKE_FOCUS).
  WINEPREFIX="$prefix" "$KV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null 2>&1 \
    || kv_die "wine prefix" "could not write the X11 driver settings"
  # Font linking as a Windows installation has it for Tamil: the interface font falls
  # back to a Tamil font, and the Tamil fonts (which have no Latin letters) to Tahoma.
  local tamil_fonts=""
  for f in Lohit-Tamil.ttf,"Lohit Tamil" Samyak-Tamil.ttf,"Samyak Tamil"; do
    [ -e "$fonts/${f%%,*}" ] && tamil_fonts="${tamil_fonts:+$tamil_fonts\0}$f"
  done
  if [ -n "$tamil_fonts" ]; then
    local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' face
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
      WINEPREFIX="$prefix" "$KV_WINE" reg add "$link" /v "$face" /t REG_MULTI_SZ /d "$tamil_fonts" /f >/dev/null 2>&1 \
        || kv_die "wine prefix" "could not write the font links"
    done
    for face in "Lohit Tamil" "Samyak Tamil"; do
      WINEPREFIX="$prefix" "$KV_WINE" reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'tahoma.ttf,Tahoma' /f >/dev/null 2>&1 \
        || kv_die "wine prefix" "could not write the font links"
    done
  fi
  # No sound card here.
  WINEPREFIX="$prefix" "$KV_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >/dev/null 2>&1 \
    || kv_die "wine prefix" "could not write the audio driver settings"
  WINEPREFIX="$prefix" wineserver -w
}

# kv_template_prefix: a prepared prefix cached per Wine version, made once.
kv_template_prefix() {
  # Keyed by the recipe's own text too, so a changed recipe never meets an older cache.
  local recipe
  recipe="$(declare -f kv_prepare_prefix | md5sum | cut -c1-8)"
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/kovira/wine-$(kv_wine_version)-$WINEARCH-$recipe"
  local template="$cache/prefix"
  mkdir -p "$cache"
  (
    flock 8
    if [ ! -f "$template/.kovira-ready" ]; then
      kv_log "wine: preparing the cached prefix (once per Wine version, ~15 s)"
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
kv_start_wine_session() {
  local dir="$1"
  "$KV_WINE" --version >/dev/null 2>&1 || kv_die "wine" "Wine does not run here (run scripts/setup.sh)"
  mkdir -p "$dir"
  kv_start_xvfb
  local template
  template="$(kv_template_prefix)" || exit 1
  rm -rf "$dir/prefix"
  kv_copy_prefix "$template" "$dir/prefix" || kv_die "wine prefix" "could not copy the cached prefix"
  export WINEPREFIX="$dir/prefix"
  # The server keeps no pipe of the caller's open (ctest waits for the test's pipes).
  wineserver -p </dev/null >/dev/null 2>&1 || kv_die "wine" "wineserver did not start"
  KV_WINESERVER_STARTED=1
  timeout "$(kv_secs 60)" "$KV_WINE" cmd /c exit </dev/null >/dev/null 2>&1 ||
    kv_die "wine" "Wine does not start programs (the warm-up did not end well within $(kv_secs 60) s)"
  {
    echo "export DISPLAY=$DISPLAY"
    echo "export WINEPREFIX=$WINEPREFIX"
    echo "export KV_WINE=$KV_WINE"
    echo "export WINEARCH=$WINEARCH WINEDEBUG=$WINEDEBUG WINEDLLOVERRIDES='$WINEDLLOVERRIDES' LANG=$LANG"
  } >"$dir/session.env"
  kv_log "wine: session ready (prefix $WINEPREFIX)"
}

kv_stop_wine_session() {
  if [ -n "$KV_WINESERVER_STARTED" ] && [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    KV_WINESERVER_STARTED=""
  fi
  kv_stop_xvfb
}
