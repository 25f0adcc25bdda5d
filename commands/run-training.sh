#!/usr/bin/env bash
# Builds the release player and runs the bundled sample training; arguments go to loto-player. Standard
# output is the training's log only: set-up and build messages go to standard error, and only on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source commands/quietly.sh
commands/setup.sh
quietly cmake --preset release
quietly cmake --build --preset release --target loto-player
exec build/release/player/loto-player "$@"
