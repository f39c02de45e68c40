#!/usr/bin/env bash
# Installs the Debian packages the suite builds, tests and runs with.
# Does nothing when they are all there already.
#
# When another install is running (apt, dpkg, an unattended upgrade), it
# waits for it to end rather than failing on the package manager's lock:
# up to SUITE_APT_WAIT seconds (600 unless set), then it gives up with a
# message and status 1.
set -euo pipefail
# libclang-rt-dev holds libFuzzer and clang's sanitizer run times, which
# clang only recommends.
packages=(build-essential cmake pkg-config googletest libgtest-dev libgmock-dev
          libbenchmark-dev liblmdb-dev lmdb-utils libncurses-dev tmux
          python3 python3-dbfread clang libclang-rt-dev enscript ghostscript poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

wait_seconds=${SUITE_APT_WAIT:-600}
case "$wait_seconds" in
  '' | *[!0-9]*) echo "SUITE_APT_WAIT must be a number of seconds" >&2; exit 1 ;;
esac

# The process running the package manager, if any: its pid and name.
package_manager_busy() {
  local comm name
  for comm in /proc/[0-9]*/comm; do
    read -r name 2>/dev/null <"$comm" || continue
    case "$name" in
      apt | apt-get | aptitude | dpkg | unattended-upgr)
        echo "${comm//[!0-9]/} $name"
        return 0
        ;;
    esac
  done
  return 1
}

wait_for_package_manager() {
  local waited=0 busy
  while busy=$(package_manager_busy); do
    if [ "$waited" -ge "$wait_seconds" ]; then
      echo "the package manager is still busy after ${wait_seconds} s (process $busy);" \
           "run this again when it has finished" >&2
      exit 1
    fi
    [ "$waited" -eq 0 ] && echo "another install is running (process $busy); waiting for it to finish..."
    sleep 2
    waited=$((waited + 2))
  done
}

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The wait above covers an install that is already running; the lock
# timeout covers one that starts between the check and apt-get.
lock_wait=(-o "DPkg::Lock::Timeout=$wait_seconds")
wait_for_package_manager
$sudo apt-get "${lock_wait[@]}" update -qq
wait_for_package_manager
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq "${missing[@]}"
