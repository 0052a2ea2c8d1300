#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEAP_TESTS=OFF -DLEAP_BENCH=OFF
cmake --build build/release --target leapling
exec build/release/leapling "$@"
