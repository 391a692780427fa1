#!/usr/bin/env bash
# Builds the system and starts its main program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh >/dev/null
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

if [ -x build/bin/Moravel ]; then
  exec build/bin/Moravel "$@"
fi
exec build/bin/Ostrel "$@"
