#!/usr/bin/env bash
# Builds everything and runs every test. KEL_SANITIZE=1 builds with ASan + UBSan
# in build-asan/ instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh

sanitize=OFF
build=${KEL_BUILD_DIR:-build}
if [ "${KEL_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  build=${KEL_BUILD_DIR:-build-asan}
fi
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DKEL_SANITIZE=$sanitize
cmake --build "$build" -j "$jobs"

cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Caches that outside libraries (fontconfig, GTK) keep for the whole process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt}
ctest --output-on-failure --no-tests=error -LE gui -j "$jobs" --timeout 600
if ctest -N -L gui | grep -q "Total Tests: [1-9]"; then
  xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure -L gui --timeout 600
fi
