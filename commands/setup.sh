#!/usr/bin/env bash
# Installs the Debian packages the build needs, and any packages named as arguments: with apt-get when run
# as root, otherwise it prints the exact line to run and stops. Its messages go to standard error, and
# apt-get's only when it fails, so that the commands calling it keep standard output for their own.
set -euo pipefail
source "$(dirname "$0")/quietly.sh"

packages=(cmake ninja-build g++ libglm-dev nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing Debian packages: ${missing[*]}" >&2
  quietly apt-get update -q
  quietly apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
