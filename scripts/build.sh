#!/usr/bin/env bash
# Builds the trees: build/native (libraries, tests, tools, benchmarks) and
# build/windows (Kovira.exe and the Windows test programs).
# build/windows64 (the same for x86-64) is built too where Wine here runs only 64-bit programs.
# build/sanitize: the native tests with the address and undefined-behaviour sanitizers.
# build/fuzz: the fuzz targets (clang), run by scripts/fuzz-smoke.sh.
# Usage: scripts/build.sh [native|windows|sanitize|fuzz|all]   (default: all)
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

# The sanitizer trees build with -O1 and line tables only: half the compile time
# of -O2 -g, and asserts stay on.
checked=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1")

build_sanitize() {
  cmake -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/sanitize" -G Ninja "${checked[@]}" -DKOVIRA_SANITIZE=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null || kv_die "build: configure sanitize" "cmake failed"
  cmake --build "$KOVIRA_BUILD/sanitize" -j "$(kv_jobs)" || kv_die "build: sanitize" "compilation failed"
}

build_fuzz() {
  CC=clang CXX=clang++ cmake -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/fuzz" -G Ninja "${checked[@]}" \
    -DKOVIRA_FUZZ=ON >/dev/null || kv_die "build: configure fuzz" "cmake failed"
  cmake --build "$KOVIRA_BUILD/fuzz" -j "$(kv_jobs)" --target kovira_fuzzers || kv_die "build: fuzz" "compilation failed"
}

case "$what" in
  native) build_native ;;
  windows) build_native; build_windows ;;  # the Windows tree runs tools of the native tree
  sanitize) build_sanitize ;;
  fuzz) build_fuzz ;;
  all) build_native; build_windows; build_sanitize; build_fuzz ;;
  *) kv_die "build" "unknown target '$what' (native, windows, sanitize, fuzz or all)" ;;
esac
kv_log "build: $what done"
