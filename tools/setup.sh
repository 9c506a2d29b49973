#!/bin/sh
# Installs the Debian packages the build needs; does nothing when all are there.
set -eu
# The last two are the peers the persistence benchmark compares with; the
# libraries never link them.
PACKAGES="cmake ninja-build g++ python3 tcl8.6-dev zlib1g-dev libboost-dev libgtest-dev \
libbenchmark-dev libpcre2-dev pkg-config libboost-serialization-dev libcereal-dev libdeflate-dev"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
