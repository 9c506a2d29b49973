#!/bin/sh
# Builds the benchmarks in Release (in their own build directory), runs every
# one, naming each as it starts (a whole run takes about 70 minutes), and
# prints all their ratio lines ("ratio ...") in one list at the end. Every
# ratio line is a goal ("(goal ...") or says it only reports ("(report only");
# a line that is neither fails the run.
#   bench/run_all.sh [BUILD_DIR]   (default: build-bench; -jN from VX_JOBS, default 4)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
JOBS=${VX_JOBS:-4}
tools/setup.sh
# Tests stay on: some benchmarks read the fixtures the test suite builds.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNEXA_BENCH=ON -DVORNEXA_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"
BUILD=$(cd "$BUILD" && pwd)
mkdir -p "$BUILD/bench_out"
status=0
total=0
for b in "$BUILD"/bin/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] && total=$((total + 1))
done
n=0
for b in "$BUILD"/bin/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name=$(basename "$b")
  out="$BUILD/bench_out/$name.txt"
  n=$((n + 1))
  echo "[$n/$total] $name: running (its output goes to $out)"
  if (cd "$BUILD/bench_out" && "$b") >"$out" 2>&1; then
    echo "$name: $(grep -c '^ratio' "$out" || true) ratio lines"
  else
    echo "$name failed (output in $out)"
    status=1
  fi
done
echo
for b in "$BUILD"/bin/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  grep '^ratio' "$BUILD/bench_out/$name.txt" || true
  unmarked=$(grep '^ratio' "$BUILD/bench_out/$name.txt" | grep -v '(goal\|(report only' || true)
  if [ -n "$unmarked" ]; then
    echo "$name: ratio lines with neither a goal nor a report-only mark:"
    printf '%s\n' "$unmarked"
    status=1
  fi
done
exit $status
