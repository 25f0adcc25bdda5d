#!/usr/bin/env bash
# Builds the release player and runs the bundled sample training; arguments go to loto-player.
set -euo pipefail
cd "$(dirname "$0")/.."
commands/setup.sh
quietly() {
  local output
  if ! output=$("$@" 2>&1); then
    printf '%s\n' "$output" >&2
    exit 1
  fi
}
quietly cmake --preset release
quietly cmake --build --preset release --target loto-player
exec build/release/player/loto-player "$@"
