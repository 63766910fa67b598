#!/usr/bin/env bash
# Builds the trees: build/native (libraries, tests, tools, benchmarks) and
# build/windows (Kovira++.exe and the Windows test programs).
# build/windows64 (the same for x86-64) is built too where Wine here runs only 64-bit programs;
# build/windows then holds only the shipped program (its tests could not run here).
# build/sanitize: the native test programs with the address and undefined-behaviour sanitizers.
# build/tsan: the key side's native test programs with the thread sanitizer.
# build/fuzz: the fuzz targets (clang), run by scripts/fuzz-smoke.sh.
# program: only what running the program needs (Kovira++.exe, its glyph lister, its data
#   tree, and the native table scrambler they are built with) in the tree Wine runs here.
# program64: the same in the x86-64 tree (what run.sh starts where the kernel runs no 32-bit code).
# package: the same in the 32-bit tree, which scripts/package.sh ships.
# tests: the native tree's tests and tools and the Windows trees.
# checked: the sanitizer, thread-sanitizer and fuzz trees; checked-configure only configures
#   them and names each that has something left to build (scripts/test.sh builds them as
#   its first test, beside the tests that do not need them).
# Every tree is configured one way, whoever builds it (run.sh or test.sh), so that either
# builds nothing the other has built.
# Usage: scripts/build.sh [native|windows|sanitize|tsan|fuzz|all|tests|checked|checked-configure|program|program64|package]
#   (default: all)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
what="${1:-all}"
type="${KOVIRA_BUILD_TYPE:-RelWithDebInfo}"

# The native and Windows trees keep line tables only (-g1): a debugger's backtrace and Wine's
# crash reports still name functions, files and lines, but the compiler no longer tracks where
# each variable lives through the optimiser, which cost much of each file's compile and link
# time. (Nothing reads more: the release zip's programs are stripped.) KOVIRA_BUILD_TYPE=Debug
# gives full debug information.
optimised=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
# The project's code builds without a warning, and a warning stops these builds, run.sh's
# as well as the test run's: the option reaches every compile line, so trees built with it
# and without it would each rebuild the other's objects. KOVIRA_WARNINGS_AS_ERRORS=OFF
# builds on past a warning (a compiler other than Debian 12's may warn where it does not).
warnings=("-DKOVIRA_WARNINGS_AS_ERRORS=${KOVIRA_WARNINGS_AS_ERRORS:-ON}")
failed="compilation failed"
[ "${KOVIRA_WARNINGS_AS_ERRORS:-ON}" = OFF ] ||
  failed+=" (a warning counts as an error here; KOVIRA_WARNINGS_AS_ERRORS=OFF builds on past one)"

# configure_tree TREE CMAKE-ARGUMENT...: configures $KOVIRA_BUILD/TREE with these arguments,
# unless it is configured already with the very same ones (and the same CC, CXX and cmake),
# as written in its kovira-configure.txt. Configuring again then changes nothing but costs
# seconds at every start of run.sh: a configured tree regenerates itself at its build when
# a CMake file of the project, or a folder list it globs, has changed.
configure_tree() {
  local tree="$KOVIRA_BUILD/$1" configuration
  shift
  configuration="$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "$(command -v cmake)" "$@")"
  # A cache written since (by hand, or by the build's own regeneration) is configured again.
  if [ -f "$tree/build.ninja" ] && [ "$tree/kovira-configure.txt" -nt "$tree/CMakeCache.txt" ] &&
    [ "$(cat "$tree/kovira-configure.txt")" = "$configuration" ]; then
    return 0
  fi
  mkdir -p "$tree"
  rm -f "$tree/kovira-configure.txt"
  cmake "$@" -B "$tree" >/dev/null || return 1
  printf '%s\n' "$configuration" >"$tree/kovira-configure.txt"
}

# tree_took TREE STARTED: says how long the tree's configure and build took (from $SECONDS
# at STARTED; the test run's time is mostly its trees'), and the compilers' CPU time, which
# other work on the machine does not stretch as it does the wall time.
cpu_before=0
tree_took() {
  children_cpu_seconds
  kv_log "build: $1 tree took $((SECONDS - $2)) s ($((cpu_now - cpu_before)) s of CPU)"
  cpu_before=$cpu_now
}
# children_cpu_seconds: sets cpu_now to the user and system seconds of every finished child
# process so far ("times" run here, not in a subshell, whose children would be its own).
children_cpu_seconds() {
  local times_file user sys
  times_file="$(mktemp)"
  times >"$times_file"
  read -r user sys < <(sed -n 2p "$times_file")
  rm -f "$times_file"
  cpu_now="$(awk -v u="$user" -v s="$sys" 'function secs(t, m) { split(t, m, "m"); return m[1] * 60 + m[2] }
    BEGIN { printf "%d\n", secs(u) + secs(s) }')"
}

# The build-time tools the Windows trees run from the native tree (KOVIRA_HOST_BIN):
# the table scrambler, which makes the resource tables of the program and its tests.
host_tools=(kovira_scramble)
# What the program needs: Kovira (which depends on its data tree and its glyph lister).
program_targets=(Kovira kovira_data_tree kovira_glyph_lister)

# build_native [TARGET...]: the native tree, or only these targets of it.
build_native() {
  local started=$SECONDS
  configure_tree native -S "$KOVIRA_ROOT" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${optimised[@]}" "${warnings[@]}" \
    || kv_die "build: configure native" "cmake failed"
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$KOVIRA_BUILD/native" -j "$(kv_jobs)" "${targets[@]}" || kv_die "build: native" "$failed"
  tree_took native "$started"
}

# build_cross TREE TOOLCHAIN [UNITS] [-- TARGET...]: a Windows tree, or only these targets
# of it. UNITS says which Windows unit tests the tree has, where qemu-i386 runs the 32-bit
# ones: "units-only" (the 32-bit tree: those alone, named i686.<program>), "twin" (the
# x86-64 twin's tree: only the unit tests and scenarios that cannot run emulated), or
# all of them (default).
# The tree's kind is set at each configure, so that a tree follows the machine it is built on.
build_cross() {
  local tree="$1" toolchain="$2" units_only=OFF twin=OFF targets=() started=$SECONDS
  shift 2
  case "${1:-}" in
    units-only) units_only=ON; shift ;;
    twin) twin=ON; shift ;;
  esac
  [ "${1:-}" = -- ] && shift
  [ $# -gt 0 ] && targets=(--target "$@")
  configure_tree "$tree" --no-warn-unused-cli -S "$KOVIRA_ROOT" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${optimised[@]}" "${warnings[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$KOVIRA_ROOT/cmake/$toolchain" \
    -DKOVIRA_HOST_BIN="$KOVIRA_BUILD/native/bin" -DKOVIRA_WINE_UNITS_ONLY=$units_only \
    -DKOVIRA_TWIN_BESIDE_EMULATED=$twin \
    || kv_die "build: configure $tree" "cmake failed"
  cmake --build "$KOVIRA_BUILD/$tree" -j "$(kv_jobs)" "${targets[@]}" || kv_die "build: $tree" "cross-$failed"
  tree_took "$tree" "$started"
}

build_windows() {
  case "$(kv_wine32_route)" in
    native) build_cross windows toolchain-mingw-i686.cmake ;;
    qemu)
      kv_log "build: this machine runs 32-bit code only through qemu-i386; the 32-bit tree builds the shipped" \
        "program, the scenarios' helpers and the Wine unit tests, the x86-64 tree the program for the other" \
        "scenarios and the Wine unit tests that do not run emulated"
      build_wine32_route
      build_cross windows toolchain-mingw-i686.cmake units-only
      build_x86_64
      ;;
    *)
      kv_log "build: this machine runs only 64-bit code; the 32-bit tree builds the shipped program only," \
        "the x86-64 tree the program and the Wine tests"
      build_cross windows toolchain-mingw-i686.cmake -- "${program_targets[@]}"
      build_x86_64
      ;;
  esac
}

# build_x86_64 [TARGET...]: the x86-64 tree, or only these targets of it, configured as
# this machine's test run has it (the twin beside an emulated 32-bit tree) whoever builds it.
build_x86_64() {
  local kind=()
  [ "$(kv_wine32_route)" != qemu ] || kind=(twin)
  build_cross windows64 toolchain-mingw-x86_64.cmake "${kind[@]}" -- "$@"
}

# build_program: what running the program needs, in the tree Wine runs here.
build_program() {
  build_native "${host_tools[@]}"
  case "$(kv_wine32_route)" in
    native) build_cross windows toolchain-mingw-i686.cmake -- "${program_targets[@]}" ;;
    qemu)
      kv_log "build: this machine runs 32-bit code through qemu-i386; building the 32-bit program and its loader folder"
      build_wine32_route
      build_cross windows toolchain-mingw-i686.cmake -- "${program_targets[@]}"
      ;;
    *)
      kv_log "build: this machine runs only 64-bit code; building the program's x86-64 twin"
      build_x86_64 "${program_targets[@]}"
      ;;
  esac
}

# build_program64: what running the program needs, in the x86-64 tree.
build_program64() {
  build_native "${host_tools[@]}"
  build_x86_64 "${program_targets[@]}"
}

# build_package: the shipped 32-bit program, whatever Wine runs here.
build_package() {
  build_native "${host_tools[@]}"
  build_cross windows toolchain-mingw-i686.cmake -- "${program_targets[@]}"
}

# build_wine32_route: where the kernel runs no 32-bit code, the loader folder through which
# Wine runs 32-bit programs under qemu-i386 ($KOVIRA_BUILD/wine32-route, see
# tools/wine32_route): lib/wine/ holds copies of Wine's two loaders (Wine's 64-bit loader
# looks for the 32-bit one, "wine", in its own folder, and finds its libraries relative to
# its real path), the wrapper named wine that runs the 32-bit one (wine32) through qemu,
# and wineserver; lib/ and share/ lead to the system's folders; kvqemufix.so, preloaded
# into the emulated loader, mends what qemu does otherwise than the kernel (the mapping
# flag, the fault's trap number, the threads' segments).
build_wine32_route() {
  local src="$KOVIRA_ROOT/tools/wine32_route" dest="$KOVIRA_BUILD/wine32-route" qemu
  # Wine's loaders and server, from the folder of its 32-bit loader (KV_WINE32_LOADER, as
  # kv_wine32_route takes it: the scripts' own checks give stand-ins).
  local loader32="${KV_WINE32_LOADER:-/usr/lib/wine/wine}" wine_dir
  wine_dir="$(dirname "$loader32")"
  qemu="$(command -v qemu-i386)" || kv_die "build: wine32-route" "qemu-i386 is not installed (run scripts/setup.sh)"
  [ -x "$loader32" ] || kv_die "build: wine32-route" "Wine's 32-bit loader is not installed (run scripts/setup.sh)"
  mkdir -p "$dest/lib/wine"
  bash "$src/make_preload.sh" "$dest/lib/kvqemufix.so" || kv_die "build: wine32-route" "the preload library did not build"
  rm -f "$dest/lib/kvmapfix.so"
  cp -f "$wine_dir/wine64" "$dest/lib/wine/wine64"
  cp -f "$loader32" "$dest/lib/wine/wine32"
  ln -sfn "$wine_dir/wineserver" "$dest/lib/wine/wineserver"
  ln -sfn /usr/lib/x86_64-linux-gnu "$dest/lib/x86_64-linux-gnu"
  ln -sfn /usr/lib/i386-linux-gnu "$dest/lib/i386-linux-gnu"
  ln -sfn /usr/share "$dest/share"
  sed -e "s|@QEMU@|$qemu|" -e "s|@SHIM@|$dest/lib/kvqemufix.so|" -e "s|@LOADER32@|$dest/lib/wine/wine32|" \
    "$src/wine32_via_qemu.sh.in" >"$dest/lib/wine/wine.new"
  chmod +x "$dest/lib/wine/wine.new"
  mv -f "$dest/lib/wine/wine.new" "$dest/lib/wine/wine"
}

# The sanitizer trees build with -O1 and line tables only: half the compile time
# of -O2 -g, and asserts stay on. They ship nothing and measure nothing, so they compile in
# unity batches (cmake/KoviraUnity.cmake): a third less compile time again.
checked=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" -DCMAKE_UNITY_BUILD=ON)

# configure_checked TREE: configures the checked tree TREE (sanitize, tsan or fuzz) and sets
# checked_target to what of it the tests need: the test programs it runs and the libraries
# they link (no tools).
# sanitize: the native test programs with the address and undefined-behaviour sanitizers.
# tsan: the key side's test programs with the thread sanitizer (the channel that publishes
# its state, the key side and its output queue, the error-report queue: what its thread
# and the GUI thread share).
# fuzz: the fuzz targets (clang).
configure_checked() {
  local common=(-S "$KOVIRA_ROOT" -G Ninja "${checked[@]}" "${warnings[@]}")
  case "$1" in
    sanitize)
      configure_tree sanitize "${common[@]}" -DKOVIRA_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
      checked_target=kovira_test_programs ;;
    tsan)
      configure_tree tsan "${common[@]}" -DKOVIRA_THREAD_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
      checked_target=kovira_thread_test_programs ;;
    fuzz)
      CC=clang CXX=clang++ configure_tree fuzz "${common[@]}" -DKOVIRA_FUZZ=ON
      checked_target=kovira_fuzzers ;;
  esac || kv_die "build: configure $1" "cmake failed"
}
checked_trees=(sanitize tsan fuzz)

# build_checked TREE: a checked tree, configured and built.
build_checked() {
  local started=$SECONDS checked_target
  configure_checked "$1"
  cmake --build "$KOVIRA_BUILD/$1" -j "$(kv_jobs)" --target "$checked_target" || kv_die "build: $1" "$failed"
  tree_took "$1" "$started"
}

# configure_checked_trees: configures the checked trees (so that ctest knows their tests)
# and prints the name of each that has something left to build.
configure_checked_trees() {
  local tree checked_target plan
  for tree in "${checked_trees[@]}"; do
    configure_checked "$tree"
    [ -f "$KOVIRA_BUILD/$tree/build.ninja" ] || { echo "$tree"; continue; }
    plan="$(ninja -C "$KOVIRA_BUILD/$tree" -n "$checked_target")" || kv_die "build: $tree" "ninja cannot plan its build"
    [[ "$plan" == *"ninja: no work to do."* ]] || echo "$tree"
  done
}

case "$what" in
  wine32-route) build_wine32_route ;;
  native) build_native ;;
  windows) build_native; build_windows ;;  # the Windows tree runs tools of the native tree
  sanitize | tsan | fuzz) build_checked "$what" ;;
  # The tests need of the native tree its test programs and tools, not its benchmarks.
  all) build_native tests/all tools/all; build_windows; for tree in "${checked_trees[@]}"; do build_checked "$tree"; done ;;
  # The same without the checked trees, which scripts/test.sh builds beside the tests that
  # do not need them (checked-configure, then checked, as its first test).
  tests) build_native tests/all tools/all; build_windows ;;
  checked-configure) configure_checked_trees ;;
  checked) for tree in "${checked_trees[@]}"; do build_checked "$tree"; done ;;
  program) build_program ;;
  program64) build_program64 ;;
  package) build_package ;;
  *) kv_die "build" "unknown target '$what' (native, windows, sanitize, tsan, fuzz, all, tests, checked, checked-configure, program, program64 or package)" ;;
esac
kv_log "build: $what done"
