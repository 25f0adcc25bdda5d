#!/usr/bin/env bash
# Builds the release player and runs the bundled sample training; arguments go to loto-player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target loto-player >/dev/null
exec build/release/player/loto-player "$@"
