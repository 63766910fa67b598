#!/usr/bin/env bash
# make_preload.sh OUT: builds kvqemufix.so, the library preloaded into Wine's 32-bit loader
# when it runs under qemu-i386, into OUT. No 32-bit development packages are needed: it is
# built without the C library's headers, against the system's 32-bit libc itself.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:?usage: make_preload.sh OUT}"
gcc -m32 -O2 -fPIC -fno-stack-protector -nostdlib -shared -Wall -Wextra -Werror -o "$out" \
  "$here/map_fixed_noreplace.c" "$here/fault_trap_number.c" "$here/thread_segment.c" "$here/thread_gs.c" \
  /lib/i386-linux-gnu/libc.so.6
