#!/usr/bin/env bash
# Builds the benchmarks in Release and runs the one named (or all of them); kalmor_start
# times the README's run command; "e2e" (or no name) also runs the end-to-end figures of
# the program itself, one fresh process per run, on a light and a heavy network of each
# size (scripts/bench_e2e.py; its options follow the name: e2e --groessen 10000,100000);
# "netzteile" (or no name) times files of many network parts beside one part of as many
# points (scripts/bench_netzteile.py, options alike); "schliessen" (or no name) times the
# write-back and close of a heavy network (scripts/bench_schliessen.py, options alike).
set -euo pipefail
cd "$(dirname "$0")/.."

# The README's run command with nothing to build: each run a fresh program in control-file
# mode, from the command until the sample is shown and the event loop runs (an automation
# script then quits). A temporary home keeps the user's documents folder out of it.
kalmor_start() {
  echo "== kalmor_start"
  local heim
  heim="$(mktemp -d)"
  printf 'quit\n' > "$heim/quit.txt"
  starte() { HOME="$heim" KALMOR_AUTOMATION="$heim/quit.txt" QT_QPA_PLATFORM=offscreen bash scripts/kalmor-start.sh > /dev/null 2>&1; }
  starte   # first run: builds what is missing and copies the sample
  for i in 1 2 3 4 5; do
    local anfang ende
    anfang=$(date +%s.%N)
    starte
    ende=$(date +%s.%N)
    awk -v a="$anfang" -v e="$ende" -v i="$i" \
      'BEGIN { printf "run %d: %.2f s (start script, build check and program start to its event loop)\n", i, e - a }'
  done
  rm -rf "$heim"
}

if [ "${1:-}" = "kalmor_start" ]; then
  kalmor_start
  exit 0
fi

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
if [ $# -eq 0 ]; then kalmor_start; fi
if [ $# -eq 0 ] || [ "$1" = "e2e" ]; then
  echo "== end to end (kalmor through its automation entry)"
  python3 scripts/bench_e2e.py "$build" "${@:2}"
fi
if [ $# -eq 0 ] || [ "$1" = "netzteile" ]; then
  echo "== network parts (kalmor through its automation entry)"
  python3 scripts/bench_netzteile.py "$build" "${@:2}"
fi
if [ $# -eq 0 ] || [ "$1" = "schliessen" ]; then
  echo "== the close of a heavy network (kalmor through its automation entry)"
  python3 scripts/bench_schliessen.py "$build" "${@:2}"
fi
