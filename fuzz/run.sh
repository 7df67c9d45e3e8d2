#!/usr/bin/env bash
# Builds the fuzz targets in fuzz-build/ with clang and runs each of them for
# the given number of seconds, all at the same time. Each target grows its own
# corpus in fuzz/corpus/<target>, starting from the committed seeds in
# fuzz/seeds/<target> (the database seeds are written by make_database_seeds).
# A crash, a leak or a hang leaves the input in fuzz-build/artifacts/<target>/
# and makes the script fail.
#
# Usage: fuzz/run.sh SECONDS      e.g. fuzz/run.sh 600
# Installs nothing: it needs clang++ and the libFuzzer runtime (on Debian,
# clang and libclang-rt-14-dev).
set -euo pipefail

if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
  echo "usage: fuzz/run.sh SECONDS" >&2
  exit 2
fi
seconds=$1

cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/fuzz-build
targets=(fuzz_database_chart fuzz_installation_file fuzz_command_line fuzz_gedcom_import)

# libFuzzer comes with clang: the compiler is clang++ whatever CXX says.
CC=clang CXX=clang++ cmake -S . -B "$build" \
  -DKORVA_FUZZ=ON -DKORVA_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" make_database_seeds

mkdir -p "$build/seeds/fuzz_database_chart"
"$build/fuzz/make_database_seeds" "$build/seeds/fuzz_database_chart"

# Leak reports stay on: everything the program allocates is owned and is
# released when an input is done, so a leak is a fault.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for target in "${targets[@]}"; do
  corpus=$root/fuzz/corpus/$target
  seeds=$root/fuzz/seeds/$target
  [ -d "$seeds" ] || seeds=$build/seeds/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  "$build/fuzz/$target" "$corpus" "$seeds" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || true)
    echo "$target: no crash in ${seconds}s (${runs:-?} inputs run)"
  else
    failed=1
    echo "$target: FAILED; the end of $build/$target.log:" >&2
    tail -n 40 "$build/$target.log" >&2
    echo "Inputs that failed are in $build/artifacts/$target/" >&2
  fi
done
exit $failed
