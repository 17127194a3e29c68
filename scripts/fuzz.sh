#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer in every object) in build/fuzz and runs them all
# at once, each for KALMOR_FUZZ_SEKUNDEN seconds (30 by default). Fails when
# a compiler warning stops the build (KALMOR_WERROR) or any target reports a
# finding: a crash, a sanitizer report, a broken invariant, a leak, a hang or
# running out of memory.
#
#   bash scripts/fuzz.sh                      # every target, 30 s each
#   KALMOR_FUZZ_SEKUNDEN=600 KALMOR_FUZZ_BEHALTEN=1 bash scripts/fuzz.sh graphikdatei
#
# Each run starts from the seeds in build/fuzz/corpus/<target>, so that a
# short run spends its time fuzzing, not replaying what earlier runs found;
# with KALMOR_FUZZ_BEHALTEN=1 the corpus of earlier runs is kept and grows.
# Findings are written to build/fuzz/funde/. See fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD
bash scripts/install-deps.sh

build=build/fuzz
sekunden=${KALMOR_FUZZ_SEKUNDEN:-30}
alle=(graphikdatei einstellungsdatei grenzdatei grenzoptimierer undulation melutm textanalyse)
ziele=("$@")
if ((${#ziele[@]} == 0)); then ziele=("${alle[@]}"); fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKALMOR_FUZZ=ON -DKALMOR_TESTS=OFF -DKALMOR_BENCH=OFF -DKALMOR_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${ziele[@]/%/_fuzz}"

# Seeds: the sample files of examples/ for the file readers, small files of
# our own for the rest (fuzz/seeds/<target>).
saaten() {
  case "$1" in
    graphikdatei) echo examples/ka_beispiel.dat examples/ka_netz.dat ;;
    grenzdatei | grenzoptimierer) echo examples/verwgrenz.dat ;;
  esac
  if [ -d "fuzz/seeds/$1" ]; then find "fuzz/seeds/$1" -type f; fi
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$quelle/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

mkdir -p "$build/funde" "$build/logs"
declare -A prozess
for z in "${ziele[@]}"; do
  korpus=$build/corpus/$z
  if [ "${KALMOR_FUZZ_BEHALTEN:-0}" != 1 ]; then rm -rf "$korpus"; fi
  mkdir -p "$korpus"
  for s in $(saaten "$z"); do cp -f "$s" "$korpus/"; done
  # The Graphikdatei passes take milliseconds per kilobyte under the
  # sanitizers: inputs (and seeds) are cut to 16 KB so a short run gets far.
  laenge=65536
  if [ "$z" = graphikdatei ]; then laenge=16384; fi
  "$build/bin/${z}_fuzz" "$korpus" \
    -dict=fuzz/kalmor.dict -max_total_time="$sekunden" -max_len="$laenge" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$build/funde/$z-" >"$build/logs/$z.log" 2>&1 &
  prozess[$z]=$!
done

fehler=0
for z in "${ziele[@]}"; do
  if wait "${prozess[$z]}"; then
    echo "$z: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$z.log" | grep -o '[0-9]*$') runs, no finding"
  else
    fehler=1
    echo "$z: FINDING (log: $build/logs/$z.log)"
    tail -n 40 "$build/logs/$z.log"
  fi
done
exit "$fehler"
