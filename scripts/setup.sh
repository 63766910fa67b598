#!/usr/bin/env bash
# Installs what the build, the program and the tests need on Debian 12 (as root).
# Idempotent: when everything is there it returns in about a second.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

native=(build-essential cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev python3)
fuzz=(clang libclang-rt-14-dev)
cross=(g++-mingw-w64-i686 g++-mingw-w64-x86-64)
wine=(wine wine32:i386 wine64 xvfb xdotool x11-utils openbox)
# Where the kernel runs no 32-bit code, the 32-bit programs run under Wine through qemu's
# user-mode emulator (scripts/lib/wine32-route/); gcc-multilib is not needed for its shim.
route32=(qemu-user)
extras=(fonts-lohit-taml fonts-samyak-taml fonts-taml-tscu fonts-taml-tamu imagemagick)
# A font for each script the program types (Wine's prefix links them; scripts/lib/wine.sh),
# a Tamil font with Latin letters (Meera Inimai), Liberation for the common Windows faces'
# metrics and Symbola for symbols and emoji.
script_fonts=(fonts-lohit-deva fonts-lohit-beng-bengali fonts-lohit-gujr fonts-lohit-guru fonts-lohit-knda
  fonts-lohit-mlym fonts-lohit-orya fonts-lohit-telu fonts-meera-inimai fonts-liberation fonts-symbola)
release=(zip unzip)                          # scripts/package.sh and its test
inscript=(m17n-db libm17n-dev m17n-lib-bin)  # the InScript keymaps checked against m17n
packages=("${native[@]}" "${fuzz[@]}" "${cross[@]}" "${wine[@]}" "${route32[@]}" "${extras[@]}" "${script_fonts[@]}" "${release[@]}" "${inscript[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  kv_log "setup: all packages present"
  exit 0
fi

kv_log "setup: installing ${missing[*]}"
[ "$(id -u)" -eq 0 ] || kv_die "setup" "packages are missing (${missing[*]}); run this as root"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386 || kv_die "setup: i386 architecture" "dpkg --add-architecture i386 failed"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq || kv_die "setup: apt-get update" "the package lists could not be fetched"
apt-get install -y -qq "${missing[@]}" >/tmp/kovira-apt.log 2>&1 \
  || { tail -20 /tmp/kovira-apt.log >&2; kv_die "setup: apt-get install" "could not install ${missing[*]} (log: /tmp/kovira-apt.log)"; }
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || kv_die "setup: check" "package $p is still not installed"
done
kv_log "setup: done"
