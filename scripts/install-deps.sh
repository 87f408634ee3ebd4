#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
# As root it installs them; otherwise it prints the exact command and stops.
set -euo pipefail

# What the core and the command-line tool need: the build, the tests, fuzzylite for the
# FLL/FIS exchange (and its command-line tool to check exported files), JSON for design
# files, NLopt for tuning, GNU parallel for sharded batches, clang's libFuzzer and
# sanitizer runtimes for the fuzzer, help2man for the man pages, dpkg-dev for the .deb.
core_packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libfuzzylite-dev fuzzylite nlohmann-json3-dev libnlopt-cxx-dev
  parallel clang libclang-rt-14-dev help2man dpkg-dev file
)
# The desktop program, its window tests and its desktop entry and icon.
packages=(
  "${core_packages[@]}"
  qt6-base-dev libgl-dev fonts-dejavu-core
  xvfb xauth xdotool desktop-file-utils librsvg2-bin
)
if [ "${FUZZYNAV_GUI:-ON}" = "OFF" ]; then
  packages=("${core_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && $cmd" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$cmd
