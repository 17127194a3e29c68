#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the one named (or all of them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALMOR_BENCH=ON -DKALMOR_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bin/*_bench; do
  name=$(basename "$b")
  if [ $# -eq 0 ] || [ "$1" = "$name" ]; then
    echo "== $name"; "$b"
  fi
done
