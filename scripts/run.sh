#!/usr/bin/env bash
# Installs what is missing, builds Kovira++.exe (with its glyph lister and data tree, not
# the tests) and runs it under Wine on your display (or on a private Xvfb display when
# there is none): the 32-bit program, natively or through qemu-i386 where the kernel runs
# no 32-bit code; the x86-64 twin only where neither works.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

"$KOVIRA_ROOT/scripts/setup.sh"
"$KOVIRA_ROOT/scripts/build.sh" program

# The user's own prefix, kept between runs (a WoW64 one where qemu runs the 32-bit program).
prefix_name="prefix-$WINEARCH"
[ "$(kv_prefix_kind)" = wow64 ] && prefix_name="prefix-$WINEARCH-wow64"
export WINEPREFIX="${KOVIRA_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/kovira/$prefix_name}"

private_display=""
cleanup() {
  if [ -n "$private_display" ]; then
    wineserver -k 2>/dev/null || true  # its display goes away with Xvfb
    kv_stop_xvfb
  fi
}
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  kv_log "run: using your display $DISPLAY"
else
  kv_log "run: no usable X display; starting a private Xvfb display (the program runs there, unseen; Ctrl+C ends it)"
  kv_start_xvfb
  private_display=1
fi

if [ ! -f "$WINEPREFIX/.kovira-ready" ]; then
  kv_log "run: preparing the Wine prefix $WINEPREFIX (once, about 15 s)"
  kv_prepare_prefix "$WINEPREFIX"
  touch "$WINEPREFIX/.kovira-ready"
  kv_fonts_recipe >"$WINEPREFIX/.kovira-fonts"
fi
# A prefix made before the font set-up changed gets the new one.
if [ "$(cat "$WINEPREFIX/.kovira-fonts" 2>/dev/null)" != "$(kv_fonts_recipe)" ]; then
  kv_log "run: linking the script fonts into $WINEPREFIX"
  kv_prefix_fonts "$WINEPREFIX"
  kv_fonts_recipe >"$WINEPREFIX/.kovira-fonts"
fi

# The shipped 32-bit program wherever Wine runs it (natively, or through qemu-i386);
# the x86-64 twin only where it runs neither way.
case "$KV_WINE32_ROUTE" in
  native) cd "$KOVIRA_BUILD/windows/bin"; how="the 32-bit program" ;;
  qemu) cd "$KOVIRA_BUILD/windows/bin"; how="the 32-bit program, through qemu-i386 (slower than native)" ;;
  *) cd "$KOVIRA_BUILD/windows64/bin"; how="the x86-64 twin (Wine here runs no 32-bit program: install qemu-user)" ;;
esac
kv_log "run: starting $(pwd)/Kovira++.exe: $how"
"$KV_WINE" ./Kovira++.exe
