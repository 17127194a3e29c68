#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALMOR_SANITIZE=ON -DKALMOR_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
# Each test carries its own environment (offscreen, sanitizer options): cmake/KalmorTesting.cmake.
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
