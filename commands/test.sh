#!/usr/bin/env bash
# Builds everything under the address and undefined-behaviour sanitizers and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
commands/setup.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
