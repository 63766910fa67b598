#!/usr/bin/env bash
# Builds the trees: build/native (libraries, tests, tools, benchmarks) and
# build/windows (Kovira++.exe and the Windows test programs).
# build/windows64 (the same for x86-64) is built too where Wine here runs only 64-bit programs;
# build/windows then holds only the shipped program (its tests could not run here).
# build/sanitize: the native test programs with the address and undefined-behaviour sanitizers.
# build/fuzz: the fuzz targets (clang), run by scripts/fuzz-smoke.sh.
# program: only what running the program needs (Kovira++.exe, its glyph lister, its data
#   tree, and the native table scrambler they are built with) in the tree Wine runs here.
# package: the same in the 32-bit tree, which scripts/package.sh ships.
# Usage: scripts/build.sh [native|windows|sanitize|fuzz|all|program|package]   (default: all)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
what="${1:-all}"
type="${KOVIRA_BUILD_TYPE:-RelWithDebInfo}"

# The build-time tools the Windows trees run from the native tree (KOVIRA_HOST_BIN):
# the table scrambler, which makes the resource tables of the program and its tests.
host_tools=(kovira_scramble)
# What the program needs: Kovira (which depends on its data tree and its glyph lister).
program_targets=(Kovira kovira_data_tree kovira_glyph_lister)

# build_native [TARGET...]: the native tree, or only these targets of it.
build_native() {
  cmake -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null \
    || kv_die "build: configure native" "cmake failed"
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$KOVIRA_BUILD/native" -j "$(kv_jobs)" "${targets[@]}" || kv_die "build: native" "compilation failed"
}

# build_cross TREE TOOLCHAIN [TARGET...]: a Windows tree, or only these targets of it.
build_cross() {
  local tree="$1" toolchain="$2"
  shift 2
  cmake --no-warn-unused-cli -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/$tree" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_TOOLCHAIN_FILE="$KOVIRA_ROOT/cmake/$toolchain" \
    -DKOVIRA_HOST_BIN="$KOVIRA_BUILD/native/bin" >/dev/null \
    || kv_die "build: configure $tree" "cmake failed"
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$KOVIRA_BUILD/$tree" -j "$(kv_jobs)" "${targets[@]}" || kv_die "build: $tree" "cross-compilation failed"
}

build_windows() {
  if [ "$(kv_wine_bits)" = 64 ]; then
    kv_log "build: this machine runs only 64-bit code; the 32-bit tree builds the shipped program only," \
      "the x86-64 tree the program and the Wine tests"
    build_cross windows toolchain-mingw-i686.cmake "${program_targets[@]}"
    build_cross windows64 toolchain-mingw-x86_64.cmake
  else
    build_cross windows toolchain-mingw-i686.cmake
  fi
}

# build_program: what running the program needs, in the tree Wine runs here.
build_program() {
  build_native "${host_tools[@]}"
  if [ "$(kv_wine_bits)" = 64 ]; then
    kv_log "build: this machine runs only 64-bit code; building the program's x86-64 twin"
    build_cross windows64 toolchain-mingw-x86_64.cmake "${program_targets[@]}"
  else
    build_cross windows toolchain-mingw-i686.cmake "${program_targets[@]}"
  fi
}

# build_package: the shipped 32-bit program, whatever Wine runs here.
build_package() {
  build_native "${host_tools[@]}"
  build_cross windows toolchain-mingw-i686.cmake "${program_targets[@]}"
}

# The sanitizer trees build with -O1 and line tables only: half the compile time
# of -O2 -g, and asserts stay on.
checked=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1")

build_sanitize() {
  cmake -S "$KOVIRA_ROOT" -B "$KOVIRA_BUILD/sanitize" -G Ninja "${checked[@]}" -DKOVIRA_SANITIZE=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null || kv_die "build: configure sanitize" "cmake failed"
  # Only what the tree runs: the test programs and the libraries they link (no tools).
  cmake --build "$KOVIRA_BUILD/sanitize" -j "$(kv_jobs)" --target kovira_test_programs \
    || kv_die "build: sanitize" "compilation failed"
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
  program) build_program ;;
  package) build_package ;;
  *) kv_die "build" "unknown target '$what' (native, windows, sanitize, fuzz, all, program or package)" ;;
esac
kv_log "build: $what done"
