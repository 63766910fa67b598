# Wine + Xvfb sessions for the program and the tests. Source, do not run.
# A session owns one Xvfb display and one Wine prefix, and stops only what it started.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "$(kv_wine_bits)" = 32 ]; then export WINEARCH=win32; else export WINEARCH=win64; fi
export KV_WINE="$KOVIRA_ROOT/scripts/kvwine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8

KV_XVFB_PID=""
KV_WINESERVER_STARTED=""

# kv_start_xvfb: starts a private Xvfb on a free display and exports DISPLAY.
kv_start_xvfb() {
  command -v Xvfb >/dev/null || kv_die "xvfb" "Xvfb is not installed (run scripts/setup.sh)"
  local fifo dir
  dir="$(mktemp -d)"
  fifo="$dir/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$fifo" >/dev/null 2>&1 &
  KV_XVFB_PID=$!
  local num=""
  read -r -t 20 num <"$fifo" || true
  rm -rf "$dir"
  [ -n "$num" ] || { kill "$KV_XVFB_PID" 2>/dev/null; kv_die "xvfb" "Xvfb did not report a display within 20 s"; }
  export DISPLAY=":$num"
  kv_log "xvfb: display $DISPLAY (pid $KV_XVFB_PID)"
}

kv_stop_xvfb() {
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
  # Without a window manager Wine ignores X focus changes unless take-focus is off.
  WINEPREFIX="$prefix" "$KV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null 2>&1 \
    || kv_die "wine prefix" "could not write the X11 driver settings"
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
  timeout 60 "$KV_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || kv_die "wine" "Wine does not start programs (warm-up failed)"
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
