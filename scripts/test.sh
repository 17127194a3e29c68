#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test through CTest in both builds:
# the sanitizer build (build/test: Debug with AddressSanitizer and UndefinedBehaviorSanitizer)
# and the Release build that users run, configured as scripts/kalmor-start.sh configures it
# but with the tests (build/release). Names given ("test", "release") run only those builds.
# Both fail on a compiler warning in the project's own code (KALMOR_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

pruefe() {
  local build=build/$1
  shift
  cmake -S . -B "$build" -G Ninja "$@"
  cmake --build "$build" -j "$(nproc)"
  # Each test carries its own environment (offscreen, sanitizer options): cmake/KalmorTesting.cmake.
  (cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
}

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(test release)
for b in "${builds[@]}"; do
  case "$b" in
    test) pruefe test -DCMAKE_BUILD_TYPE=Debug -DKALMOR_SANITIZE=ON -DKALMOR_BENCH=OFF -DKALMOR_WERROR=ON ;;
    release) pruefe release -DCMAKE_BUILD_TYPE=Release -DKALMOR_SANITIZE=OFF -DKALMOR_BENCH=OFF -DKALMOR_TESTS=ON -DKALMOR_WERROR=ON ;;
    *) echo "unknown build: $b (test, release)" >&2; exit 2 ;;
  esac
done
