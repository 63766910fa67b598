#!/usr/bin/env bash
# Installs what the build, the program and the tests need on Debian 12 (as root).
# Idempotent: when everything is there it returns in about a second.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

native=(build-essential cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev python3 clang-format)
fuzz=(clang libclang-rt-14-dev)
cross=(g++-mingw-w64-i686 g++-mingw-w64-x86-64)
wine=(wine wine32:i386 wine64 xvfb xdotool x11-utils openbox)
# run.sh's private display is a desktop: a task bar with a notification area, where Wine's
# tray icons dock and minimised windows are brought back (scripts/lib/tint2rc).
desktop=(tint2)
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
packages=("${native[@]}" "${fuzz[@]}" "${cross[@]}" "${wine[@]}" "${desktop[@]}" "${route32[@]}" "${extras[@]}" "${script_fonts[@]}" "${release[@]}" "${inscript[@]}")

# One question to dpkg for all of them (one each took 1.6 s of every start of run.sh):
# a package is there when it is installed whole ("ii"); dpkg names one it does not know
# on standard error, and then it is missing too.
# A name with an architecture (wine32:i386) asks for that one, a bare name for the machine's
# own or an architecture-free package.
declare -A installed=()
machine_arch="$(dpkg --print-architecture)"
while read -r name arch state; do
  [ "$state" = ii ] || continue
  installed[$name:$arch]=1
  [ "$arch" != "$machine_arch" ] && [ "$arch" != all ] || installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  kv_log "setup: all packages present"
  exit 0
fi

kv_log "setup: installing ${missing[*]}"
[ "$(id -u)" -eq 0 ] || kv_die "setup" "packages are missing (${missing[*]}); run this as root"

# Another install may be running (the machine's own updates, another build's set-up):
# the package manager's commands wait for its lock, up to KOVIRA_APT_WAIT seconds.
apt_wait="${KOVIRA_APT_WAIT:-600}"
apt_log=/tmp/kovira-apt.log
# with_lock STEP COMMAND...: runs COMMAND (its output into apt_log); while it fails
# because another process holds the package manager's lock, says so and tries again.
with_lock() {
  local step="$1" deadline=$((SECONDS + apt_wait)) said=""
  shift
  until "$@" >"$apt_log" 2>&1; do
    if ! grep -qiE 'could not get lock|unable to acquire the dpkg|another process using it|database is locked' "$apt_log"; then
      tail -20 "$apt_log" >&2
      kv_die "setup: $step" "$* failed (log: $apt_log)"
    fi
    [ $SECONDS -lt $deadline ] ||
      kv_die "setup: $step" "another install held the package manager's lock for $apt_wait s (KOVIRA_APT_WAIT)"
    if [ -z "$said" ]; then
      kv_log "setup: another install is running ($(grep -iE -m1 'lock' "$apt_log")); waiting for it, up to $apt_wait s"
      said=1
    fi
    sleep 5
  done
}

if ! grep -qx i386 <<<"$(dpkg --print-foreign-architectures)"; then
  with_lock "i386 architecture" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
lock_wait=(-o "DPkg::Lock::Timeout=$apt_wait")
with_lock "apt-get update" apt-get "${lock_wait[@]}" update -qq
with_lock "apt-get install" apt-get "${lock_wait[@]}" install -y -qq "${missing[@]}"
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || kv_die "setup: check" "package $p is still not installed"
done
kv_log "setup: done"
