#!/usr/bin/env bash
# Builds both trees: build/native (libraries, tests, tools, benchmarks) and
# build/windows (Kovira.exe and the Windows test programs).
# build/windows64 (the same for x86-64) is built too where Wine here runs only 64-bit programs.
# Usage: scripts/build.sh [native|windows|all]   (default: all)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
what="${1:-all}"
type="${KOVIRA_BUILD_TYPE:-RelWithDebInfo}"

build_native() {
  cmake -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null \
    || kv_die "build: configure native" "cmake failed"
  cmake --build "$KOVIRA_BUILD/native" -j "$(kv_jobs)" || kv_die "build: native" "compilation failed"
}

# build_cross TREE TOOLCHAIN
build_cross() {
  local tree="$1" toolchain="$2"
  cmake --no-warn-unused-cli -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/$tree" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_TOOLCHAIN_FILE="$KOVIRA_ROOT/cmake/$toolchain" \
    -DKOVIRA_HOST_BIN="$KOVIRA_BUILD/native/bin" >/dev/null \
    || kv_die "build: configure $tree" "cmake failed"
  cmake --build "$KOVIRA_BUILD/$tree" -j "$(kv_jobs)" || kv_die "build: $tree" "cross-compilation failed"
}

build_windows() {
  build_cross windows toolchain-mingw-i686.cmake
  if [ "$(kv_wine_bits)" = 64 ]; then
    kv_log "build: this machine runs only 64-bit code; building the x86-64 tree for the Wine tests too"
    build_cross windows64 toolchain-mingw-x86_64.cmake
  fi
}

case "$what" in
  native) build_native ;;
  windows) build_native; build_windows ;;  # the Windows tree runs tools of the native tree
  all) build_native; build_windows ;;
  *) kv_die "build" "unknown target '$what' (native, windows or all)" ;;
esac
kv_log "build: $what done"
